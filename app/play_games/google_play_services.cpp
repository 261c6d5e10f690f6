// SPDX-License-Identifier: MIT
#include "app/play_games/google_play_services.h"

#include "host/base/log.h"
#include "platform/play_games/play_games_platform.h"

namespace brainory {

namespace gp = platform::play_games;

// Starts Play Games and signs the player in. The configuration goes in first, then the platform is
// made the active one, because the sign-in goes through whatever Social::Active returns.
void GooglePlayServices::StartFromManager(std::function<void(bool)> callback) {
  try {
    gp::PlayGamesClientConfiguration config;
    config.enableSavedGames = true;
    gp::PlayGamesPlatform::DebugLogEnabled = true;
    gp::PlayGamesPlatform::InitializeInstance(config);
    gp::PlayGamesPlatform::Activate();
    host::Social::Active()->localUser().Authenticate([callback](bool success) {
      // The answer may come after this method has returned, when the outer catch no longer covers
      // it. If the callback throws, the pop-ups' position is not set.
      try {
        if (callback) callback(success);
        if (success) gp::PlayGamesPlatform::Instance().SetGravityForPopups(gp::Gravity::Top);
      } catch (const std::exception& e) {
        host::Log::Error(std::string("GooglePlayServices > after sign-in: ") + e.what());
      }
    });
  } catch (const std::exception& e) {
    host::Log::Error(std::string("GooglePlayServices > Play Games did not start: ") + e.what());
  }
}

}  // namespace brainory
