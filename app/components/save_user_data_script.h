// SPDX-License-Identifier: MIT
#pragma once
// On the game screen's object: every game over, whatever its result, becomes a saved record.
// The level-open system may add a level record, the score is added to the player's total, and
// the game and the new level record reach the progress file in one save.
#include <memory>

#include "app/startup/manager.h"
#include "core/game/game_session.h"
#include "core/game/level_open_system.h"
#include "core/ui/game_manager.h"

namespace brainory {

class SaveUserDataScript : public host::Component, public vornix::ManagerLoadedListener {
 public:
  // The application manager, whose progress the games go to; set by the scene.
  host::Ref<Manager> manager;
  std::shared_ptr<vornix::game::LevelOpenSystem> levelOpenSystem;

  void ManagerLoaded(vornix::GameManager* manager) override;

 private:
  void SaveGame();
  host::Ref<vornix::game::GameSession> session_;
};

}  // namespace brainory
