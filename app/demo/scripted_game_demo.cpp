// SPDX-License-Identifier: MIT
#include "app/demo/scripted_game_demo.h"

#include <iomanip>
#include <memory>
#include <vector>

#include "core/game/brainory_game_save.h"
#include "core/game/level_open_system.h"
#include "core/game/quiz_game.h"
#include "core/game/quiz_score_strategy.h"
#include "core/game/random_question_selection.h"

namespace brainory {
namespace {

using namespace vornix;
using namespace vornix::game;

// Plays a fixed quiz of capitals on a simulated clock and prints its rounds, hearts, score and
// stars. Make and DemoPack build the questions, and RunScriptedGameDemo selects from them,
// attaches printing handlers to the game and then drives it frame by frame. The handlers share the
// move and frame counters with the loop, which is how the script keeps step with the rounds.
std::shared_ptr<Question> Make(int id, const char* text, std::vector<const char*> answers) {
  auto q = std::make_shared<Question>();
  q->id = id;
  q->text = text;
  q->list_tags = {"capitals"};
  for (std::size_t i = 0; i < answers.size(); i++) {
    auto a = std::make_shared<QuestionAnswer>();
    a->id = static_cast<int>(i);
    a->text = answers[i];
    a->isRightAnswer = i == 0;
    q->answers.push_back(a);
  }
  return q;
}

// In each list the right answer must come first, because Make marks index 0 as right.
std::shared_ptr<QuestionPack> DemoPack() {
  auto pack = std::make_shared<QuestionPack>();
  pack->questions = {
      Make(1, "Столица Австралии?", {"Канберра", "Сидней", "Мельбурн", "Перт"}),
      Make(2, "Столица Канады?", {"Оттава", "Торонто", "Монреаль", "Ванкувер"}),
      Make(3, "Столица Турции?", {"Анкара", "Стамбул", "Измир", "Анталья"}),
      Make(4, "Столица Бразилии?", {"Бразилиа", "Рио-де-Жанейро", "Сан-Паулу", "Сальвадор"}),
      Make(5, "Столица Казахстана?", {"Астана", "Алма-Ата", "Шымкент", "Караганда"}),
      Make(6, "Столица Швейцарии?", {"Берн", "Цюрих", "Женева", "Базель"}),
      Make(7, "Столица Новой Зеландии?", {"Веллингтон", "Окленд", "Крайстчерч", "Гамильтон"}),
      Make(8, "Столица Марокко?", {"Рабат", "Касабланка", "Марракеш", "Фес"}),
  };
  return pack;
}

const char* ResultText(AnswerResult r) {
  switch (r) {
    case AnswerResult::CORRECT_ANSWER: return "верно";
    case AnswerResult::INCORRECT: return "неверно";
    case AnswerResult::TIMEOUT: return "время вышло";
    case AnswerResult::DID_NOT_ANSWER: return "—";
  }
  return "?";
}

}  // namespace

// Returns the number of stars. Time comes from the clock advanced below, so the script does not
// wait in real time.
int RunScriptedGameDemo(std::ostream& out) {
  auto pack = DemoPack();
  auto category = std::make_shared<TaxonomyItem>();
  category->name = "Столицы мира";
  category->time = 20;
  category->qcount = 8;
  category->hearts = 3;
  category->tags_and = {"capitals"};

  RandomQuestionSelection selection;
  auto questions = selection.GetQuestions(*pack, *category, 2, 0, 0);

  host::FrameClock clock;
  QuizGame game(pack, &clock);
  game.GameInit(category, questions);

  // What the player does in each round: answer after so many frames, right or wrong; a
  // negative frame count lets the round time out.
  struct Move {
    int frames;
    bool right;
  };
  // One entry per round, at 60 frames a second: 45 frames is an answer after 0.75 s, 600 after 10
  // s.
  const std::vector<Move> script{{45, true}, {120, true}, {300, false}, {-1, false},
                                 {90, true}, {30, true},  {600, true},  {200, true}};
  std::size_t move = 0;
  int framesInRound = 0;
  game.OnRoundStart += [&](std::shared_ptr<Question> q, int i) {
    // Frame counts in the script are relative to the start of their own round.
    framesInRound = 0;
    out << "Раунд " << (i + 1) << ": " << q->text << "\n";
  };
  game.OnRoundOver += [&](AnswerResult r, std::shared_ptr<QuestionAnswer> a) {
    auto round = game.CurrentRound();
    out << "  " << ResultText(r);
    if (a) out << " («" << a->text << "»)";
    out << std::fixed << std::setprecision(3) << ", " << round->duration.TotalSeconds() << " с\n";
    // Advancing here, and not where the answer is given, moves the script on after a timeout as
    // well.
    move++;
  };
  game.OnHeartsCountChange += [&](bool, int, int now) { out << "  сердца: " << now << "\n"; };

  clock.Advance(1.0 / 60);
  game.OnUpdateTick();
  game.GameStart();
  while (!game.IsGameEnd) {
    clock.Advance(1.0 / 60);
    game.OnUpdateTick();
    // The tick may have just ended a round or the game, and with it advanced move, so both are
    // checked again before script[move] is read.
    if (game.IsGameEnd || move >= script.size()) break;
    framesInRound++;
    const Move& m = script[move];
    // Testing for equality gives the answer on one frame only; a negative count never matches, and
    // the round runs until the game ends it.
    if (m.frames >= 0 && framesInRound == m.frames) {
      auto q = game.CurrentQuestion();
      std::shared_ptr<QuestionAnswer> answer = q->RightAnswer();
      // The loop has no break, so the last wrong answer in the question's list is the one given.
      if (!m.right)
        for (auto& a : q->answers)
          if (!a->isRightAnswer) answer = a;
      game.PlayerGiveAnswer(answer);
    }
  }

  QuizScoreStrategy score;
  int total = score.ScoreOf(game);
  int stars = score.StarsOf(game);
  out << "Итог: " << ToString(game.GameOverResult) << ", очки " << total << ", звёзды " << stars << " из 3\n";

  LevelOpenSystem levels;
  BrainoryGameSave save(*game.GetGameSaveItem(), total, 0, stars, 2, false, false);
  // The finished game has to be added before the last open level is asked for, so that the line
  // printed next takes its result into account.
  levels.AddCompletedGameForOpenLevel(save);
  out << "Следующий открытый уровень: " << (levels.LastOpenLevelIndex(*category) + 1) << "\n";
  return stars;
}

}  // namespace brainory
