// SPDX-License-Identifier: MIT
// The player's stats from a user data of known games.
#include "app/stats/player_stats.h"

#include <gtest/gtest.h>

#include "app/stats/finished_game.h"

namespace {

using brainory::ComputePlayerStats;
using brainory::FinishedGame;
using brainory::GameMode;
using vornix::game::GameOverType;
using vornix::game::AnswerResult;

constexpr auto R = AnswerResult::CORRECT_ANSWER;
constexpr auto W = AnswerResult::INCORRECT;
constexpr auto T = AnswerResult::TIMEOUT;
constexpr auto N = AnswerResult::DID_NOT_ANSWER;

std::shared_ptr<vornix::TaxonomyItem> Item(int id, std::string name, bool sub = false, int parentId = -1) {
  auto item = std::make_shared<vornix::TaxonomyItem>();
  item->id = id;
  item->name = std::move(name);
  item->sub = sub;
  item->parentId = parentId;
  return item;
}

class Stats : public ::testing::Test {
 protected:
  void SetUp() override {
    pack.items = {geography, capitals, animals};
    // A sub-category's game counts for its parent; a race and a bot game count like any other.
    user.games = {
        FinishedGame(capitals, {{R, 2}, {R, 3}, {W, 4}, {R, 5}, {N, 0}}, GameOverType::COMPLETE, 0),
        FinishedGame(animals, {{R, 1}, {T, 20}, {W, 3}}, GameOverType::FAIL, 2, GameMode::Bots),
        nullptr,  // a stored list may hold an empty entry
        FinishedGame(geography, {{R, 1}, {R, 1}, {R, 1}}, GameOverType::DISCONNECTED, 2, GameMode::Race),
        // A category the pack no longer has keeps the name the game stored.
        FinishedGame(Item(9, "Старая категория"), {{R, 1}, {R, 1}}, GameOverType::COMPLETE, 1),
    };
    user.games[3]->Stars = 3;
    user.Score = 12345;
  }

  std::shared_ptr<vornix::TaxonomyItem> geography = Item(0, "География");
  std::shared_ptr<vornix::TaxonomyItem> capitals = Item(1, "Столицы мира", true, 0);
  std::shared_ptr<vornix::TaxonomyItem> animals = Item(2, "Животные");
  vornix::TaxonomyPack pack;
  vornix::game::UserData user;
};

TEST_F(Stats, KnownGamesGiveKnownFigures) {
  auto s = ComputePlayerStats(user, pack);
  EXPECT_EQ(s.games, 4);
  EXPECT_EQ(s.won, 2);
  EXPECT_EQ(s.lost, 2);  // a failed game and a race whose peers left
  EXPECT_EQ(s.score, 12345);
  int stars = 0;
  for (auto& g : user.games)
    if (g) stars += g->Stars;
  EXPECT_EQ(s.stars, stars);
  EXPECT_EQ(s.starsPossible, 12);
  EXPECT_EQ(s.timePlayed, host::TimeSpan::FromSeconds(43));
  EXPECT_EQ(s.rounds, 12) << "a round never reached is not played";
  EXPECT_EQ(s.right, 9);
  // R R W R | R T W | R R R | R R: the longest run spans the last two games.
  EXPECT_EQ(s.bestStreak, 5);
  EXPECT_EQ(s.gamesByInput, (std::array<int, 3>{1, 1, 2}));  // pictures, letters, text
  EXPECT_EQ(s.gamesByMode, (std::array<int, 3>{2, 1, 1}));   // single, bots, race

  struct Row {
    int id;
    std::string name;
    int games, rounds, right;
  };
  std::vector<Row> expected = {
      {0, "География", 2, 7, 6}, {2, "Животные", 1, 3, 1}, {9, "Старая категория", 1, 2, 2}};
  ASSERT_EQ(s.categories.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(s.categories[i].taxonomyId, expected[i].id);
    EXPECT_EQ(s.categories[i].name, expected[i].name);
    EXPECT_EQ(s.categories[i].games, expected[i].games);
    EXPECT_EQ(s.categories[i].rounds, expected[i].rounds);
    EXPECT_EQ(s.categories[i].right, expected[i].right);
  }
}

TEST_F(Stats, AStoredSubCategoryWithoutItsParentIdStillFindsItsParentInThePack) {
  auto stored = Item(1, "Столицы мира");  // as an older file may hold it: no parent recorded
  user.games = {FinishedGame(stored, {{R, 1}}, GameOverType::COMPLETE, 2)};
  auto s = ComputePlayerStats(user, pack);
  ASSERT_EQ(s.categories.size(), 2u);
  EXPECT_EQ(s.categories[0].name, "География");
  EXPECT_EQ(s.categories[0].right, 1);
}

TEST_F(Stats, AnEmptyProfileShowsEveryCategoryAtZero) {
  vornix::game::UserData empty;
  auto s = ComputePlayerStats(empty, pack);
  EXPECT_EQ(s.games, 0);
  EXPECT_EQ(s.starsPossible, 0);
  EXPECT_EQ(s.rounds, 0);
  EXPECT_EQ(s.bestStreak, 0);
  EXPECT_EQ(s.timePlayed, host::TimeSpan::Zero());
  ASSERT_EQ(s.categories.size(), 2u);
  for (auto& c : s.categories) EXPECT_EQ(c.rounds, 0);
  EXPECT_EQ(brainory::PlayerStats::Share(0, 0), 0.f);
}

}  // namespace
