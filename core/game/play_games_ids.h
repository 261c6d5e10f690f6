// SPDX-License-Identifier: MIT
#pragma once
// The Play Games console's identifiers of the game's leaderboards and achievements, read from
// the run settings ("gpgs_leaderboard", "gpgs_achievement_2", ...); only `leaderboard` is
// reported to.
#include <string>
#include <string_view>

#include "core/services/settings.h"

namespace vornix::game {

struct PlayGamesIds {
  PlayGamesIds() = default;
  explicit PlayGamesIds(const Settings& settings);

  std::string leaderboard, leaderboard_2, leaderboard_3;
  std::string achievement, achievement_2, achievement_3, achievement_4, achievement_5, achievement_6, achievement_7,
      achievement_8;

  // The setting of an identifier: "gpgs_" followed by its name.
  static std::string Get(const Settings& settings, std::string_view name);
};

}  // namespace vornix::game
