#pragma once
// The Play Games console's identifiers of the game's leaderboards and achievements. They are
// settings ("gpgs_leaderboard", "gpgs_achievement_2", ...); only `leaderboard` is reported to.
#include <string>
#include <string_view>

namespace vornix::game {

struct PlayGamesIds {
  static std::string leaderboard();
  static std::string leaderboard_2();
  static std::string leaderboard_3();
  static std::string achievement();
  static std::string achievement_2();
  static std::string achievement_3();
  static std::string achievement_4();
  static std::string achievement_5();
  static std::string achievement_6();
  static std::string achievement_7();
  static std::string achievement_8();

  // The setting of an identifier: "gpgs_" followed by its name.
  static std::string Get(std::string_view name);
};

}  // namespace vornix::game
