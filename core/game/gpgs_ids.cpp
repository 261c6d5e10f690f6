/*
 * Looks up the Play Games identifiers in the current settings. Each accessor passes its own name
 * to Get, which puts "gpgs_" in front, so achievement_2() reads "gpgs_achievement_2". Nothing is
 * stored here: every call asks the settings again, and they decide what a missing entry gives.
 */
#include "core/game/gpgs_ids.h"

#include "core/services/settings.h"

namespace vornix::game {

std::string GPGSIds::Get(std::string_view name) { return Settings::Current().Get("gpgs_" + std::string(name)); }

std::string GPGSIds::leaderboard() { return Get("leaderboard"); }
std::string GPGSIds::leaderboard_2() { return Get("leaderboard_2"); }
std::string GPGSIds::leaderboard_3() { return Get("leaderboard_3"); }
std::string GPGSIds::achievement() { return Get("achievement"); }
std::string GPGSIds::achievement_2() { return Get("achievement_2"); }
std::string GPGSIds::achievement_3() { return Get("achievement_3"); }
std::string GPGSIds::achievement_4() { return Get("achievement_4"); }
std::string GPGSIds::achievement_5() { return Get("achievement_5"); }
std::string GPGSIds::achievement_6() { return Get("achievement_6"); }
std::string GPGSIds::achievement_7() { return Get("achievement_7"); }
std::string GPGSIds::achievement_8() { return Get("achievement_8"); }

}  // namespace vornix::game
