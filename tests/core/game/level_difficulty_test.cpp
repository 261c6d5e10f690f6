// SPDX-License-Identifier: MIT
#include "core/game/level_difficulty.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>

#include "core/game/random_question_selection.h"
#include "tests/support/content_fixtures.h"

using namespace vornix;
using namespace vornix::game;

namespace {

// Difficulty shares (easy, medium, hard) of the questions drawn at a level over many games.
std::array<double, 3> Shares(const std::vector<int>& difficulties, int level, int games, int perGame,
                             std::set<std::size_t>* seen = nullptr) {
  // The fixed seed repeats the same draws on every run with the same standard library, so the
  // share limits in the tests do not fail at random.
  std::mt19937 engine(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto uniform = [&] { return unit(engine); };
  std::vector<double> weights;
  for (int d : difficulties) weights.push_back(DifficultyWeight(level, d));
  std::array<double, 3> counts{};
  double total = 0;
  for (int g = 0; g < games; g++) {
    for (auto i : DrawWeighted(weights, perGame, uniform)) {
      // Difficulties 1, 2, 3 map to slots 0, 1, 2. The input must hold no other value, because the
      // index is not checked.
      counts[static_cast<std::size_t>(difficulties[i] - 1)]++;
      total++;
      if (seen) seen->insert(i);
    }
  }
  // Divides by the number of questions really drawn, not by games * perGame, so the shares add up
  // to 1 even when a draw returns fewer than asked. At least one question must have been drawn.
  for (auto& c : counts) c /= total;
  return counts;
}

}  // namespace

TEST(LevelDifficulty, WeightsFavourEasyFirstAndHardLast) {
  // Runs two levels past each end and includes the unknown difficulties 0 and 7. Weights must stay
  // above zero there too, since a question of zero weight would have no share in a proportional
  // draw.
  for (int level = -2; level < kLevelCount + 2; level++)
    for (int d : {0, 1, 2, 3, 7}) EXPECT_GT(DifficultyWeight(level, d), 0) << level << " " << d;
  EXPECT_GT(DifficultyWeight(0, 1), DifficultyWeight(0, 2));
  EXPECT_GT(DifficultyWeight(0, 2), DifficultyWeight(0, 3));
  EXPECT_GT(DifficultyWeight(11, 3), DifficultyWeight(11, 2));
  EXPECT_GT(DifficultyWeight(11, 2), DifficultyWeight(11, 1));
  // From one level to the next the easy weight may not rise and the hard weight may not fall.
  // Equal neighbours are allowed, so a flat stretch passes.
  for (int level = 1; level < kLevelCount; level++) {
    EXPECT_LE(DifficultyWeight(level, 1), DifficultyWeight(level - 1, 1)) << level;
    EXPECT_GE(DifficultyWeight(level, 3), DifficultyWeight(level - 1, 3)) << level;
  }
  // An unknown difficulty counts as medium; levels outside the range as the nearest end.
  EXPECT_EQ(DifficultyWeight(4, 0), DifficultyWeight(4, 2));
  EXPECT_EQ(DifficultyWeight(4, 9), DifficultyWeight(4, 2));
  // Level -5 behaves as level 0, and level 40 as level 11, the top of the range.
  EXPECT_EQ(DifficultyWeight(-5, 1), DifficultyWeight(0, 1));
  EXPECT_EQ(DifficultyWeight(40, 3), DifficultyWeight(11, 3));
}

// The count asked for is an upper limit: 15 from 3 items gives 3, and an empty list, a zero count
// or a count of -1 gives nothing.
TEST(LevelDifficulty, DrawsDistinctIndexesOrAllWhenFewer) {
  std::mt19937 engine(3);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto uniform = [&] { return unit(engine); };
  struct Case {
    std::size_t size;
    int count;
    std::size_t expected;
  } cases[] = {{10, 4, 4}, {10, 10, 10}, {3, 15, 3}, {0, 5, 0}, {5, 0, 0}, {5, -1, 0}};
  for (auto& c : cases) {
    auto drawn = DrawWeighted(std::vector<double>(c.size, 1.0), c.count, uniform);
    EXPECT_EQ(drawn.size(), c.expected) << c.size << " " << c.count;
    // A set drops duplicates, so equal sizes prove that no index was drawn twice.
    EXPECT_EQ(std::set<std::size_t>(drawn.begin(), drawn.end()).size(), drawn.size());
    for (auto i : drawn) EXPECT_LT(i, c.size);
  }
  // A uniform source that returns its largest value must not step past the last index.
  EXPECT_EQ(DrawWeighted({1, 1, 1}, 3, [] { return 0.999999999999; }).size(), 3u);

  // One draw takes an index in proportion to its weight.
  int heavy = 0;
  // Index 1 holds 3 of the total weight 4, so it should come up in 0.75 of the draws. Over 20000
  // draws the standard deviation is about 0.003, which leaves the 0.02 tolerance wide.
  for (int i = 0; i < 20000; i++) heavy += DrawWeighted({1, 3}, 1, uniform)[0] == 1;
  EXPECT_NEAR(heavy / 20000.0, 0.75, 0.02);
}

TEST(LevelDifficulty, EarlyLevelsDrawMostlyEasyLateOnesMostlyHardAndEveryQuestionAppears) {
  // The pool has 30 questions of each difficulty, so an unweighted draw would give about a third
  // each. Any tilt in the shares comes from the level's weights.
  std::vector<int> pool;
  for (int d : {1, 2, 3})
    for (int i = 0; i < 30; i++) pool.push_back(d);
  std::set<std::size_t> seenFirst, seenLast;
  auto first = Shares(pool, 0, 2000, 15, &seenFirst);
  auto middle = Shares(pool, 5, 2000, 15);
  auto last = Shares(pool, 11, 2000, 15, &seenLast);
  EXPECT_GT(first[0], 0.6);
  EXPECT_GT(last[2], 0.5);
  EXPECT_GT(first[0], middle[0]);
  EXPECT_GT(middle[0], last[0]);
  EXPECT_LT(first[2], middle[2]);
  EXPECT_LT(middle[2], last[2]);
  for (auto share : middle) EXPECT_GT(share, 0.2);  // the sixth level draws a real mix
  // 2000 games of 15 make 30000 draws over 90 questions. Each must turn up at least once, even
  // hard ones at the first level and easy ones at the last: weighting makes a question rare but
  // does not exclude it.
  EXPECT_EQ(seenFirst.size(), pool.size());
  EXPECT_EQ(seenLast.size(), pool.size());
}

// Checks that RandomQuestionSelection passes its level on to the weighting. Half of the 60
// questions have difficulty 1 and half 3, so ignoring the level would give a share near 0.5 and
// miss both limits.
TEST(LevelDifficulty, TheSelectionDrawsByLevel) {
  auto pack = std::make_shared<QuestionPack>();
  for (int i = 0; i < 60; i++) {
    auto q = fixtures::TextQuestion(i + 1, "Вопрос номер " + std::to_string(i + 1), {"да", "нет"}, {"t"});
    q->difficult = i < 30 ? 1 : 3;
    pack->questions.push_back(q);
  }
  auto tax = fixtures::Category("c", {"t"});
  tax->qcount = 15;
  RandomQuestionSelection s;
  auto easyShare = [&](int level) {
    int easy = 0, total = 0;
    for (int g = 0; g < 200; g++) {
      // Variant 2 takes questions with text answers, which covers the whole pack, so the filter
      // does not disturb the even split.
      auto game = s.GetQuestions(*pack, *tax, 2, level, 0);
      EXPECT_EQ(game.size(), 15u);
      for (auto& q : game) easy += q->difficult == 1;
      total += static_cast<int>(game.size());
    }
    return static_cast<double>(easy) / total;
  };
  EXPECT_GT(easyShare(0), 0.75);
  EXPECT_LT(easyShare(11), 0.25);
}
