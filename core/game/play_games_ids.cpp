// SPDX-License-Identifier: MIT
#include "core/game/play_games_ids.h"

namespace vornix::game {

// The prefix is added here, so callers pass the bare name: "leaderboard_2" looks up
// "gpgs_leaderboard_2".
std::string PlayGamesIds::Get(const Settings& settings, std::string_view name) {
  return settings.Get("gpgs_" + std::string(name));
}

// The identifiers are read once and kept as strings, so a later change of the settings does not
// reach an existing object.
PlayGamesIds::PlayGamesIds(const Settings& s)
    : leaderboard(Get(s, "leaderboard")),
      leaderboard_2(Get(s, "leaderboard_2")),
      leaderboard_3(Get(s, "leaderboard_3")),
      achievement(Get(s, "achievement")),
      achievement_2(Get(s, "achievement_2")),
      achievement_3(Get(s, "achievement_3")),
      achievement_4(Get(s, "achievement_4")),
      achievement_5(Get(s, "achievement_5")),
      achievement_6(Get(s, "achievement_6")),
      achievement_7(Get(s, "achievement_7")),
      achievement_8(Get(s, "achievement_8")) {}

}  // namespace vornix::game
