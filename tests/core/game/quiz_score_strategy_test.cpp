// SPDX-License-Identifier: MIT
#include "core/game/quiz_score_strategy.h"

#include <gtest/gtest.h>

#include "core/game/quiz_game.h"
#include "tests/support/content_fixtures.h"

using namespace vornix::game;

namespace {

// Builds a finished round from its result and answer time alone. Seconds become whole ticks, and
// any fraction of a tick is cut off.
QuizGameRound Round(AnswerResult result, double seconds) {
  QuizGameRound r;
  r.answerResult = result;
  r.duration = host::TimeSpan(static_cast<std::int64_t>(seconds * host::TimeSpan::TicksPerSecond));
  return r;
}

}  // namespace

// The score starts at 1400 and loses 900 / 29, about 31.03, points a second: 5 s gives 1400 -
// 155.17 = 1244.83, rounded to 1245. It has no lower bound, so 45.5 s gives -12. Results other
// than a right answer score 0 whatever their time.
TEST(Score, RoundScoresFromAnswerTime) {
  QuizScoreStrategy s;
  struct Case {
    double t;
    int score;
  } cases[] = {{0, 1400}, {1, 1369}, {5, 1245}, {10, 1090}, {20, 779}, {29, 500}, {30, 469}, {45.5, -12}};
  for (auto c : cases) EXPECT_EQ(s.ScoreOfRound(Round(AnswerResult::CORRECT_ANSWER, c.t)), c.score) << c.t;
  for (auto r : {AnswerResult::INCORRECT, AnswerResult::TIMEOUT, AnswerResult::DID_NOT_ANSWER})
    EXPECT_EQ(s.ScoreOfRound(Round(r, 3)), 0);
}

// The long literals lie just beside a half. Adding 0.5 and taking the floor would fail on
// 0.49999999999999994, because that sum rounds to 1.0 in a double.
TEST(Score, HalvesRoundToTheEvenNeighbour) {
  struct Case {
    double x, rounded;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {-1.5, -2}, {1245.5, 1246}, {2.4999999999999996, 2},
               {2.5000000000000004, 3}, {0.49999999999999994, 0}};
  for (auto c : cases) EXPECT_EQ(RoundHalfToEven(c.x), c.rounded) << c.x;
}

// Each limit belongs to the higher rating, so 7000 earns two stars and 6999 one.
TEST(Score, StarThresholds) {
  struct Case {
    int score, stars;
  } cases[] = {{10000, 3}, {9999, 2}, {7000, 2}, {6999, 1}, {4000, 1}, {3999, 0}, {-50, 0}};
  for (auto c : cases) EXPECT_EQ(QuizScoreStrategy::StarsOfScore(c.score), c.stars) << c.score;
}

TEST(Score, GameScoreSumsTheGamesRoundsIncludingNegativeOnes) {
  host::FrameClock clock;
  QuizGame game(nullptr, &clock);
  game.GameInit(fixtures::Category("c"), fixtures::PackOf(4)->questions);
  *game.rounds[0] = Round(AnswerResult::CORRECT_ANSWER, 0);
  *game.rounds[1] = Round(AnswerResult::CORRECT_ANSWER, 45.5);
  *game.rounds[2] = Round(AnswerResult::INCORRECT, 1);
  QuizScoreStrategy s;
  // The wrong round and the fourth one, untouched since GameInit, add 0. The slow right answer
  // lowers the sum to 1388, which is below the 4000 needed for a star.
  EXPECT_EQ(s.ScoreOf(game), 1400 - 12);
  EXPECT_EQ(s.StarsOf(game), 0);
  // A round need not belong to the game (bots score their own rounds).
  EXPECT_EQ(s.ScoreOf(Round(AnswerResult::CORRECT_ANSWER, 10)), 1090);
}
