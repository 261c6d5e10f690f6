// SPDX-License-Identifier: MIT
#pragma once
// Google Play Games services as the game uses them: start-up, sign-in, the signed-in player,
// leaderboards, achievements and real-time rooms. Completions arrive on the frame loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/play_games/real_time_multiplayer.h"
#include "platform/play_games/records.h"

namespace platform::play_games {

struct PlayGamesClientConfiguration {
  bool enableSavedGames = false;
};

// Where Play Games' own pop-ups (sign-in, achievements) appear.
enum class Gravity { Top, Bottom, Center };

class IPlayGamesClient {
 public:
  virtual ~IPlayGamesClient() = default;
  // Throws std::runtime_error when the services cannot start.
  virtual void Initialize(const PlayGamesClientConfiguration& configuration) = 0;
  virtual void SetDebugLogging(bool enabled) = 0;
  // interactive: the player may be asked; callback with whether the player is signed in.
  virtual void Authenticate(bool interactive, std::function<void(bool)> callback) = 0;
  virtual bool IsAuthenticated() const = 0;
  // The signed-in player; null when nobody is.
  virtual std::shared_ptr<Player> LocalPlayer() const = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback) = 0;
  virtual void ShowAllLeaderboardsUI() = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback) = 0;
  virtual void SetGravityForPopups(Gravity gravity) = 0;
  virtual IRealTimeMultiplayerClient& RealTime() = 0;
};

}  // namespace platform::play_games
