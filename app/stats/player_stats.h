// SPDX-License-Identifier: MIT
#pragma once
// What the player's history says about them, computed from the user data alone: the stats
// screen only shows it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/content/taxonomy_pack.h"
#include "core/game/user_data.h"
#include "host/base/date_time.h"

namespace brainory {

// The games of one top-level category, its subcategories' games included.
struct CategoryStats {
  int taxonomyId = -1;
  std::string name;
  int games = 0;
  int rounds = 0;  // rounds played: answered or timed out
  int right = 0;
};

enum class GameMode { Single = 0, Bots = 1, Race = 2 };

struct PlayerStats {
  int games = 0;
  int won = 0;
  int lost = 0;
  std::int64_t score = 0;
  int stars = 0;
  int starsPossible = 0;  // three a game
  host::TimeSpan timePlayed;
  int rounds = 0;
  int right = 0;
  // The most right answers in a row, over the games in the order they were played.
  int bestStreak = 0;
  // By the game's variant: pictures 0, letters 1, text 2 (InputKind); other variants are not counted.
  std::array<int, 3> gamesByInput{};
  // By GameMode.
  std::array<int, 3> gamesByMode{};
  // Every top-level category of the pack in its order, played or not, then any played one the pack
  // no longer has (under the name the game stored).
  std::vector<CategoryStats> categories;

  // Right answers as a share of the rounds played, 0 to 1 (0 without rounds).
  static float Share(int right, int rounds) { return rounds > 0 ? static_cast<float>(right) / rounds : 0.f; }
};

PlayerStats ComputePlayerStats(const vornix::game::UserData& userData, const vornix::TaxonomyPack& taxonomy);

GameMode ModeOf(const vornix::game::BrainoryGameSave& game);

}  // namespace brainory
