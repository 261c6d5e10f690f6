#pragma once
// A running quiz game ends as failed when the app goes away: on a phone when it loses focus,
// on the desktop when its window is minimised or hidden (another window taking the keyboard
// is not enough). A paused or finished game is left alone.
#include "core/ui/game_manager.h"
#include "core/ui/game_manager_ref.h"
#include "host/scene/game_object.h"

namespace brainory {

class OnAppMinimizeToMainMenu : public host::Component, public vornix::ManagerLoadedListener {
 public:
  vornix::GameManagerRef manager;

  void ManagerLoaded(vornix::GameManager* m) override { manager = m; }
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  void EndRunningGame();
};

}  // namespace brainory
