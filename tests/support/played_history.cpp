// SPDX-License-Identifier: MIT
#include "tests/support/played_history.h"

#include <random>
#include <stdexcept>
#include <vector>

#include "core/formats/nrbf/nrbf.h"
#include "core/game/quiz_score_strategy.h"
#include "core/game/level_open_system.h"
#include "core/game/random_question_selection.h"
#include "core/game/quiz_game.h"
#include "host/base/frame_clock.h"

namespace fixtures {

using namespace vornix;
using namespace vornix::game;

Packs LoadPacks() {
  Packs packs{std::make_shared<QuestionPack>(), std::make_shared<TaxonomyPack>()};
  packs.questions->Load();
  packs.taxonomy->Load();
  if (packs.questions->questions.empty() || packs.taxonomy->items.empty()) throw std::runtime_error("no shipped packs");
  return packs;
}

namespace {

struct Choice {
  std::shared_ptr<TaxonomyItem> item;
  int variant;
};

// The categories and inputs that have questions to play.
std::vector<Choice> Playable(const Packs& packs) {
  RandomQuestionSelection strategy;
  std::vector<Choice> choices;
  for (auto& item : packs.taxonomy->items)
    for (int variant : {0, 1, 2})
      if (strategy.GetQuestionsCount(*packs.questions, *item, variant, 0, 0) > 0) choices.push_back({item, variant});
  if (choices.empty()) throw std::runtime_error("no category has questions");
  return choices;
}

std::shared_ptr<BrainoryGameSave> PlayOne(const Packs& packs, const Choice& choice, int level, std::mt19937& random) {
  RandomQuestionSelection strategy;
  host::FrameClock clock;
  QuizGame game(packs.questions, &clock);
  clock.Advance(1.0 / 60);
  game.OnUpdateTick();
  game.GameInit(choice.item, strategy.GetQuestions(*packs.questions, *choice.item, choice.variant, level, 0));
  game.GameStart();
  std::uniform_real_distribution<double> think(1.0, 9.0);
  while (!game.IsGameEnd) {
    auto question = game.CurrentQuestion();
    // A few coarse frames of thinking, then an answer: mostly the right one.
    for (double spent = 0, limit = think(random); spent < limit && !game.IsGameEnd && game.CurrentQuestion() == question;
         spent += 0.5) {
      clock.Advance(0.5);
      game.OnUpdateTick();
    }
    if (game.IsGameEnd || game.CurrentQuestion() != question || question->answers.empty()) continue;
    std::shared_ptr<QuestionAnswer> answer = question->RightAnswer();
    if (!answer || random() % 5 == 0) answer = question->answers[random() % question->answers.size()];
    game.PlayerGiveAnswer(answer);
  }
  auto save = game.GetGameSaveItem();
  QuizScoreStrategy score;
  int points = score.ScoreOfRounds(save->rounds);
  return std::make_shared<BrainoryGameSave>(*save, points, level, QuizScoreStrategy::StarsOfScore(points),
                                               choice.variant, false, false);
}

// Games [from, to) as a later start finds them: copies read from their bytes, shared as they
// were shared when written, and with the options given.
void ReadBack(UserData& user, std::size_t from, std::size_t to, const nrbf::ReadOptions& options = {}) {
  UserData some;
  some.games.assign(user.games.begin() + static_cast<std::ptrdiff_t>(from), user.games.begin() + static_cast<std::ptrdiff_t>(to));
  auto back = nrbf::Deserialize<UserData>(nrbf::Serialize(some), options);
  std::copy(back.games.begin(), back.games.end(), user.games.begin() + static_cast<std::ptrdiff_t>(from));
}

}  // namespace

std::shared_ptr<UserData> PlayedHistory(const Packs& packs, int games, std::uint32_t seed) {
  constexpr int kSession = 10;
  auto choices = Playable(packs);
  auto user = std::make_shared<UserData>();
  LevelOpenSystem levels;
  levels.levels = UserData::Levels(user);
  std::mt19937 random(seed);
  std::size_t sessionStart = 0;
  for (int g = 0; g < games; ++g) {
    const Choice& choice = choices[random() % choices.size()];
    auto record = PlayOne(packs, choice, static_cast<int>(random() % 12), random);
    levels.AddCompletedGameForOpenLevel(*record);
    user->Score += record->Score;
    user->games.push_back(record);
    if (user->games.size() - sessionStart == kSession && g + 1 < games) {
      ReadBack(*user, sessionStart, user->games.size());
      sessionStart = user->games.size();
    }
  }
  // The games before the last session as the last start read them, each answer that came again
  // one object; the last session's games still hold the pack's records, as at its game over.
  ReadBack(*user, 0, sessionStart, {.shareEqualRecords = true});
  return user;
}

}  // namespace fixtures
