// SPDX-License-Identifier: MIT
#include "core/game/save_user_data_script.h"

#include <cstdint>
#include <limits>

#include "core/game/leaderboard_report.h"
#include "host/base/log.h"

namespace vornix::game {

std::int32_t AddScore(std::int32_t total, std::int32_t score) {
  // The total stays at the limit instead of wrapping round to a negative score.
  std::int64_t sum = static_cast<std::int64_t>(total) + score;
  // The 64-bit sum cannot overflow, so the test is exact: 2147483000 + 1000 = 2147484000 is above
  // the limit and returns 2147483647.
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

void SaveFinishedGame(const std::shared_ptr<BrainoryGameSave>& record, LevelOpenSystem* levelOpenSystem,
                      UserData& userData, const std::string& leaderboard) {
  // Without a record nothing is changed: no score, no saved game, no report.
  if (!record) {
    host::Log::Error("SaveUserDataScript > no save record for the finished game");
    return;
  }
  if (levelOpenSystem) {
    levelOpenSystem->AddCompletedGameForOpenLevel(*record);
  } else {
    // Logged without returning, so the score and the game are still kept when there is no level
    // system.
    host::Log::Error("DependencyService > QLevelOpenSystem not Found!");
  }
  // The total is raised first, so userData already holds it when AppendGameAndSave runs.
  userData.Score = AddScore(userData.Score, record->Score);
  userData.AppendGameAndSave(record);
  ReportToLeaderboard(*record, leaderboard);
}

}  // namespace vornix::game
