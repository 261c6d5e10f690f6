// SPDX-License-Identifier: MIT
#include "app/components/game_back_pressed_twice.h"

#include "app/startup/manager.h"
#include "host/base/log.h"

namespace brainory {

// Hands the manager on to BackPressedTwice only if it is the same object as appManager; otherwise
// it logs an error and the base set-up is skipped.
void GameBackPressedTwice::ManagerLoaded(vornix::GameManager* m) {
  if (!appManager || appManager.get() != m) {
    host::Log::Error("GameBackPressedTwice on " + Owner()->Path() + ": the game manager is not the application Manager");
    return;
  }
  BackPressedTwice::ManagerLoaded(m);
}

}  // namespace brainory
