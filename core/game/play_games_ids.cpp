#include "core/game/play_games_ids.h"

#include "core/services/settings.h"

namespace vornix::game {

std::string PlayGamesIds::Get(std::string_view name) { return Settings::Current().Get("gpgs_" + std::string(name)); }

std::string PlayGamesIds::leaderboard() { return Get("leaderboard"); }
std::string PlayGamesIds::leaderboard_2() { return Get("leaderboard_2"); }
std::string PlayGamesIds::leaderboard_3() { return Get("leaderboard_3"); }
std::string PlayGamesIds::achievement() { return Get("achievement"); }
std::string PlayGamesIds::achievement_2() { return Get("achievement_2"); }
std::string PlayGamesIds::achievement_3() { return Get("achievement_3"); }
std::string PlayGamesIds::achievement_4() { return Get("achievement_4"); }
std::string PlayGamesIds::achievement_5() { return Get("achievement_5"); }
std::string PlayGamesIds::achievement_6() { return Get("achievement_6"); }
std::string PlayGamesIds::achievement_7() { return Get("achievement_7"); }
std::string PlayGamesIds::achievement_8() { return Get("achievement_8"); }

}  // namespace vornix::game
