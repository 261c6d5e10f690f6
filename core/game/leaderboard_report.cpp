#include "core/game/leaderboard_report.h"

#include "core/game/play_games_ids.h"
#include "host/base/log.h"
#include "host/scene/social.h"

namespace vornix::game {

void ReportToLeaderboard(const BrainoryGameSave& record) {
  host::ISocialPlatform* social = host::Social::Active();
  if (!social || !social->localUser().authenticated()) return;
  if (!record.IsMultiplayer && !record.IsPlayWithBot) return;
  std::string board = PlayGamesIds::leaderboard();
  social->ReportScore(record.Score, board, [board](bool success) {
    host::Log::Info("Leaderboard " + board + " update success: " + (success ? "True" : "False"));
  });
}

}  // namespace vornix::game
