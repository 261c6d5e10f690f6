// SPDX-License-Identifier: MIT
// Bots on the game's own scene: the quick game's imitated search and what closing it does, the
// bots' delays, answers and accuracy, their wait points, and that no bot outlives its game.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/game/name_generator.h"
#include "host/base/random.h"
#include "tests/app/scene/bot_game_fixture.h"

using namespace app_test;
using vornix::multiplayer::GameStateKey;

namespace {

bool InNameTable(const std::string& name) {
  const auto& table = vornix::NameGenerator::playersNames;
  return std::find(table.begin(), table.end(), name) != table.end();
}

}  // namespace

TEST_F(BotGameScene, TheQuickGameSearchesTwiceThenPlaysTenQuestionsAgainstFourTableNamedBots) {
  host->Click(names::kQuickGameButton);
  host->Frame();
  EXPECT_TRUE(host->IsShown(names::kFindGame));
  EXPECT_EQ(host->ShownText(names::kFindGameText), std::optional<std::string>("Поиск игры..."));
  Play(SearchStep());
  EXPECT_EQ(host->ShownText(names::kFindGameText), std::optional<std::string>("Создание сессии"));
  EXPECT_EQ(ActiveName(), names::kMainPage);
  Play(SearchStep());
  Settle();
  ASSERT_EQ(ActiveName(), names::kGame);
  EXPECT_FALSE(host->Find(names::kFindGame)->ActiveSelf()) << "the search went when the game began";

  EXPECT_TRUE(Session().isPlayWithBots);
  EXPECT_FALSE(Session().isMultiplayer);
  auto& items = scene.manager->globalStore->taxonomy->items;
  EXPECT_TRUE(Session().category->name == items[0]->name || Session().category->name == items[1]->name);
  EXPECT_EQ(Session().category->qcount, 10);
  EXPECT_EQ(Session().category->hearts, 0);
  EXPECT_EQ(Session().category->time, 30);
  EXPECT_EQ(Session().inputKind, vornix::game::InputKind::Text);
  EXPECT_EQ(Session().levelIndex, 1);
  EXPECT_EQ(host->ShownText(names::kGameQuestionCount), std::optional<std::string>("1/10"));

  ASSERT_EQ(Session().RemotePlayers().size(), 4u);
  std::set<std::string> ids;
  for (auto& bot : Session().RemotePlayers()) {
    EXPECT_TRUE(InNameTable(bot->profile->userName())) << bot->profile->userName();
    ids.insert(bot->profile->id());
  }
  EXPECT_EQ(ids.size(), 4u);
  ASSERT_EQ(Bots().bots.size(), 4u);
  for (auto& bot : Bots().bots) {
    EXPECT_GE(bot.rightAnswerRatePercent, 50);
    EXPECT_LE(bot.rightAnswerRatePercent, 69);
    EXPECT_EQ(bot.possibleMoves, Session().roundsBetweenWaits);
    EXPECT_NE(bot.profile->image(), nullptr) << "a picture from the shipped set";
  }
}

// The search closed before it ends, by its cancel button or by the back key, in either of its
// two steps: no game starts, no bot plays.
TEST_F(BotGameScene, ASearchClosedBeforeItEndsStartsNothing) {
  struct Case {
    const char* what;
    bool backKey;
    double after;
  } cases[] = {{"cancel while searching", false, 0.1},
               {"cancel while the session is made", false, SearchStep() + 0.1},
               {"back key while searching", true, 0.1},
               {"back key while the session is made", true, SearchStep() + 0.1}};
  for (const auto& c : cases) {
    host->Click(names::kQuickGameButton);
    Play(c.after);
    if (c.backKey) {
      host->PressBack();
      host->Frame();
      host->ReleaseBack();
      host->Frame();
    } else {
      host->Click(names::kFindGameCancel);
    }
    Play(2 * SearchStep() + 1);
    EXPECT_FALSE(host->IsShown(names::kFindGame)) << c.what;
    EXPECT_EQ(ActiveName(), names::kMainPage) << c.what;
    EXPECT_TRUE(Bots().bots.empty()) << c.what;
    EXPECT_FALSE(Session().isPlayWithBots) << c.what;
  }
  EXPECT_TRUE(moves.empty());
}

TEST_F(BotGameScene, EachBotAnswersItsDrawnDelayLessOneSecondAfterTheRoundStartsWithAFairMove) {
  QuickGame();
  for (auto& bot : Bots().bots) {
    EXPECT_GE(bot.lastTimeToAnswer.TotalSeconds(), 3.0) << "armed at the first round's start";
    EXPECT_LE(bot.lastTimeToAnswer.TotalSeconds(), 9.0);
  }
  EXPECT_TRUE(moves.empty()) << "none answers at once";
  // Delays of our own, the ends of the range among them: each answers a second short of its delay.
  const double delays[] = {3.0, 9.0, 5.0, 7.25};
  for (std::size_t i = 0; i < 4; ++i) {
    auto& bot = Bots().bots[i];
    bot.timeToNextAnswer = bot.lastTimeToAnswer = host::TimeSpan::FromSeconds(delays[i]);
  }
  double from = played;
  Play(8.5);
  auto question = Session().questions[0];
  for (std::size_t i = 0; i < 4; ++i) {
    auto id = Bots().bots[i].profile->id();
    auto first = std::find_if(moves.begin(), moves.end(), [&](auto& m) { return m.sender == id; });
    ASSERT_NE(first, moves.end()) << i;
    // The first frame with less than a whole second left; each frame counts its time to the
    // millisecond, 17 ms at 60 frames a second.
    double frameMs = std::round(host->FrameSeconds() * 1000);
    double expected = (std::floor((delays[i] - 1) * 1000 / frameMs) + 1) * host->FrameSeconds();
    EXPECT_NEAR(first->at - from, expected, 1.5 * host->FrameSeconds()) << delays[i];
    EXPECT_NEAR(first->at - from, delays[i] - 1, 0.2) << delays[i];
    const MessageGameMove& move = first->move;
    EXPECT_EQ(move.setAnswerTime, host::TimeSpan::FromSeconds(delays[i]));
    EXPECT_EQ(move.question_id, question->id);
    auto answer = std::find_if(question->answers.begin(), question->answers.end(), [&](auto& a) { return a->id == move.answerId; });
    ASSERT_NE(answer, question->answers.end()) << "an answer of the question";
    EXPECT_EQ(move.isCorrectAnswer, (*answer)->isRightAnswer);
    vornix::game::QuizGameRound round;
    round.question = question;
    round.questionAnswer = *answer;
    round.duration = move.setAnswerTime;
    round.answerResult = move.isCorrectAnswer ? AnswerResult::CORRECT_ANSWER : AnswerResult::INCORRECT;
    EXPECT_EQ(move.score, Session().scoreStrategy->ScoreOf(round));
    // Armed again at once, its next answer is at least a new delay less a second away.
    auto next = std::find_if(first + 1, moves.end(), [&](auto& m) { return m.sender == id; });
    if (next != moves.end()) {
      EXPECT_GE(next->at - first->at, 1.9) << delays[i];
    }
  }
}

TEST_F(BotGameScene, ABotArmedForLessThanASecondAnswersAtOnce) {
  QuickGame();
  auto& bot = Bots().bots[0];
  bot.timeToNextAnswer = bot.lastTimeToAnswer = host::TimeSpan::FromSeconds(0.4);
  Play(3 * host->FrameSeconds());
  EXPECT_EQ(MovesOf(bot.profile->id()), 1) << "armed, it must not stay armed for ever";
}

TEST_F(BotGameScene, BotsWaitAfterTheThirdAnswerUntilTheSignalAndTheNextRoundStart) {
  Bots().minAnswerDelaySeconds = Bots().maxAnswerDelaySeconds = 1.5f;
  QuickGame();
  std::vector<std::string> bus;
  Session().OnBotBus += [&](GameStateKey key, int, std::string) { bus.push_back(vornix::multiplayer::ToString(key)); };
  // The local player is still on the first question; the bots run three ahead and stop.
  Play(12);
  for (auto& bot : Session().RemotePlayers()) {
    EXPECT_EQ(MovesOf(bot->profile->id()), 3) << bot->profile->userName();
    EXPECT_TRUE(bot->waiting);
  }
  std::vector<int> movesAtRoundStart;
  Session().OnRoundStart += [&](std::shared_ptr<vornix::Question>, int) { movesAtRoundStart.push_back(static_cast<int>(moves.size())); };
  AnswerRound(true);
  AnswerRound(false);
  EXPECT_TRUE(bus.empty());
  AnswerRound(true);
  EXPECT_EQ(Session().roundIndex(), 3);
  EXPECT_EQ(bus, (std::vector<std::string>{"ReportSetAnswersAndWait", "ContinueGameAfterWait"}));
  EXPECT_EQ(movesAtRoundStart, (std::vector<int>{12, 12, 12})) << "no answer between the signal and the round";
  Play(1);
  for (auto& bot : Session().RemotePlayers()) {
    EXPECT_EQ(MovesOf(bot->profile->id()), 6) << "three more after the signal";
    EXPECT_EQ(bot->moves[3].question_id, Session().questions[3]->id);
  }
}

TEST_F(BotGameScene, AtTheEndOfTheGameTheBotsStopAndNoneAnsweredPastTheLastQuestion) {
  Bots().minAnswerDelaySeconds = Bots().maxAnswerDelaySeconds = 1.5f;
  QuickGame();
  for (int round = 0; round < 10 && !Session().IsGameEnd(); ++round) AnswerRound(round % 3 != 1);
  ASSERT_TRUE(Session().IsGameEnd());
  EXPECT_TRUE(Bots().bots.empty());
  Play(20);
  for (auto& bot : Session().RemotePlayers()) {
    ASSERT_EQ(MovesOf(bot->profile->id()), 10) << bot->profile->userName();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bot->moves[static_cast<std::size_t>(i)].question_id, Session().questions[static_cast<std::size_t>(i)]->id);
  }
  // A round started on the ended game's session arms nobody.
  Session().OnRoundStart(nullptr, 0);
  Play(10);
  EXPECT_EQ(moves.size(), 40u);
}

// A bot game left by the header's back button or the back key pressed twice: the next game, a
// level alone, gets no bot answers and shows no row.
TEST_F(BotGameScene, ABotGameLeftMidRoundLeavesNoBotsForTheNextGame) {
  for (bool backKey : {false, true}) {
    moves.clear();
    QuickGame();
    Play(1);
    if (backKey) {
      for (int press = 0; press < 2; ++press) {
        host->PressBack();
        host->Frame();
        host->ReleaseBack();
        host->Frame();
      }
    } else {
      host->Click(names::kGameBack);
    }
    Settle();
    EXPECT_NE(ActiveName(), names::kGame) << backKey;
    EXPECT_TRUE(Bots().bots.empty()) << backKey;
    moves.clear();
    StartCustom("География", 2, 3, 30, 5);
    EXPECT_FALSE(Session().isPlayWithBots);
    Play(12);
    EXPECT_TRUE(moves.empty()) << backKey;
    EXPECT_FALSE(host->IsShown(names::kGamePlayers)) << backKey;
    Click(names::kGameBack);
    ASSERT_EQ(ActiveName(), names::kMainPage);
  }
}

TEST(BotAccuracy, ManyAnswersFallInTheBandOfTheirRates) {
  host::Random::InitState(7);
  // A rate r gives r - 1 chances in 99: 50 about half, 69 about two thirds.
  for (int rate : {50, 69}) {
    int right = 0, draws = 99000;
    for (int i = 0; i < draws; ++i) right += BotService::DrawsRight(rate);
    EXPECT_NEAR(static_cast<double>(right) / draws, (rate - 1) / 99.0, 0.005) << rate;
  }
  // Bots as the quick game makes them: each answers within 50-69 % over many questions.
  for (int b = 0; b < 50; ++b) {
    auto bot = vornix::game::Bot::RandomProfile(false);
    int right = 0, draws = 4000;
    for (int i = 0; i < draws; ++i) right += BotService::DrawsRight(bot.rightAnswerRatePercent);
    double share = static_cast<double>(right) / draws;
    EXPECT_GE(share, 0.47) << bot.rightAnswerRatePercent;
    EXPECT_LE(share, 0.71) << bot.rightAnswerRatePercent;
  }
}
