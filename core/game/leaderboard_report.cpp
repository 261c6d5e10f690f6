// SPDX-License-Identifier: MIT
#include "core/game/leaderboard_report.h"

#include "host/base/log.h"
#include "host/scene/social.h"

namespace vornix::game {

// Sends the score only when a social platform is active, its local user is authenticated and the
// record is a race or bot game; otherwise it returns without logging.
void ReportToLeaderboard(const BrainoryGameSave& record, const std::string& leaderboard) {
  host::ISocialPlatform* social = host::Social::Active();
  if (!social || !social->localUser().authenticated()) return;
  if (!record.IsMultiplayer && !record.IsPlayWithBot) return;
  // The callback captures this copy, so it does not depend on the caller's string outliving the
  // call.
  std::string board = leaderboard;
  social->ReportScore(record.Score, board, [board](bool success) {
    host::Log::Info("Leaderboard " + board + " update success: " + (success ? "True" : "False"));
  });
}

}  // namespace vornix::game
