// SPDX-License-Identifier: MIT
#include "core/game/level_open_system.h"

#include <gtest/gtest.h>

#include "tests/support/content_fixtures.h"

using namespace vornix;
using namespace vornix::game;

namespace {

// Three categories with ids 0 to 2 and an empty record list. Tests add to the list through Win and
// then query system about it.
class Levels : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; i++) {
      auto item = fixtures::Category("c" + std::to_string(i));
      // The id equals the position in the pack, so the category number given to Win is also the
      // taxonomy_id expected in the records.
      item->id = i;
      pack.items.push_back(item);
    }
    system.levels = std::make_shared<OpenLevelList>();
  }
  // Builds a finished game and hands it over as the end of a real one would be. Score 5000 and
  // variant 2 are fixed; rounds and times are left empty because these tests do not look at them.
  void Win(int category, int level, int stars, GameOverType result = GameOverType::COMPLETE, bool multi = false,
           bool bots = false) {
    BrainoryGameSave save("g", pack.items[category], {}, {}, {}, 1, result, 5000, level, stars, 2, multi, bots);
    system.AddCompletedGameForOpenLevel(save);
  }
  TaxonomyPack pack;
  LevelOpenSystem system;
};

}  // namespace

TEST_F(Levels, OnlySinglePlayerGamesWithStarsAddRecords) {
  Win(0, 0, 0);
  Win(0, 0, 2, GameOverType::COMPLETE, true);
  Win(0, 0, 2, GameOverType::COMPLETE, false, true);
  EXPECT_TRUE(system.levels->empty());
  // A failed game counts as long as it earned a star. The stars decide, not the result.
  Win(0, 0, 1, GameOverType::FAIL);
  ASSERT_EQ(system.levels->size(), 1u);
  auto& r = *system.levels->front();
  EXPECT_EQ(r.taxonomy_id, 0);
  EXPECT_EQ(r.stars, 1);
  EXPECT_EQ(r.variant, 2);
  EXPECT_TRUE(r.guid.IsEmpty());
  EXPECT_GT(r.dt_open.Ticks(), 0);
}

// Winning the same level again adds a second record instead of replacing the first, hence the
// index list {0, 0}. Callers must expect duplicates.
TEST_F(Levels, RecordsAccumulateAndAreListedPerCategory) {
  Win(0, 0, 3);
  Win(1, 0, 1);
  Win(0, 0, 2);
  EXPECT_EQ(system.GetOpenLevelsIndexOfTaxonomy(*pack.items[0]), (std::vector<int>{0, 0}));
  EXPECT_EQ(system.GetOpenLevelsOfTaxonomy(*pack.items[1]).size(), 1u);

  LevelOpenSystem missing;  // no list yet: one is made on the first record
  BrainoryGameSave save("g", pack.items[0], {}, {}, {}, 1, GameOverType::COMPLETE, 0, 0, 1, 0, false, false);
  missing.AddCompletedGameForOpenLevel(save);
  ASSERT_TRUE(missing.levels);
  EXPECT_EQ(missing.levels->size(), 1u);
}

// The answer is the level of the latest record plus one, not the highest reached: after level 5 it
// is 6, and after a later win at level 2 it drops to 3. A category without records gives -1.
TEST_F(Levels, LastOpenLevelFollowsTheMostRecentSuccess) {
  EXPECT_EQ(system.LastOpenLevelIndex(*pack.items[0]), -1);
  Win(0, 5, 1);
  EXPECT_EQ(system.LastOpenLevelIndex(*pack.items[0]), 6);
  Win(0, 2, 3);
  EXPECT_EQ(system.LastOpenLevelIndex(*pack.items[0]), 3);
  EXPECT_EQ(system.LastOpenLevelIndex(*pack.items[1]), -1);
}

TEST_F(Levels, NextLevelWithinTheCategoryUpToLevelEleven) {
  Win(0, 5, 2);
  // The level after 4 is 5, which already has a record, so that same object is returned rather
  // than a new one.
  auto existing = system.NextLevel(*pack.items[0], 4, pack);
  EXPECT_EQ(existing, system.levels->front());
  auto fresh = system.NextLevel(*pack.items[0], 5, pack);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->index, 6);
  EXPECT_EQ(fresh->taxonomy_id, 0);
  EXPECT_EQ(system.levels->size(), 1u);  // the fresh record is not saved
  // 11 is the last index inside a category; going on from there moves to the next one.
  EXPECT_EQ(system.NextLevel(*pack.items[0], 10, pack)->index, 11);
}

TEST_F(Levels, PastLevelTenTheNextCategoryFollows) {
  auto next = system.NextLevel(*pack.items[0], 11, pack);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->taxonomy_id, 1);
  EXPECT_EQ(next->index, 0);

  // When the following category already has a record, that record is returned even though its
  // level is 4, not 0.
  Win(1, 4, 2);
  EXPECT_EQ(system.NextLevel(*pack.items[0], 11, pack), system.levels->back());

  // The last category in the pack has no successor, so there is no next level after 11, while
  // level 3 still leads to 4 in the same category.
  EXPECT_EQ(system.NextLevel(*pack.items[2], 11, pack), nullptr);
  EXPECT_FALSE(system.NextLevelExist(*pack.items[2], 11, pack));
  EXPECT_TRUE(system.NextLevelExist(*pack.items[2], 3, pack));

  // A category that the pack does not contain has no position in it, so no following category can
  // be found either.
  auto stranger = fixtures::Category("not in the pack");
  stranger->id = 99;
  EXPECT_EQ(system.NextLevel(*stranger, 12, pack), nullptr);
}
