// SPDX-License-Identifier: MIT
#pragma once
// A running quiz game ends as failed when the app goes away: on a phone when it loses focus,
// on the desktop when its window is minimised or hidden (another window taking the keyboard
// is not enough). A paused or finished game is left alone.
#include "core/screens/game_screen.h"
#include "host/scene/game_object.h"

namespace brainory {

class OnAppMinimizeToMainMenu : public host::Component {
 public:
  // The screen whose running game ends; set by the scene.
  host::Ref<vornix::screens::GameScreen> gameScreen;

  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  void EndRunningGame();
};

}  // namespace brainory
