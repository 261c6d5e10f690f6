#pragma once
// On the game screen's object: every game over, whatever its result, becomes a saved record.
// The level-open system may add a level record, the score is added to the player's total, and
// the game and the new level record reach the progress file in one save.
#include <memory>

#include "app/startup/manager.h"
#include "core/game/q_level_open_system.h"
#include "core/quiz/qs_screen_quiz_game_v1.h"
#include "core/services/i_manager_loaded.h"

namespace brainory {

class SaveUserDataScript : public host::Component, public vornix::IManagerLoaded {
 public:
  host::Ref<Manager> manager;
  std::shared_ptr<vornix::game::QLevelOpenSystem> levelOpenSystem;

  void ManagerLoaded(vornix::IGameManager* manager) override;

 private:
  void SaveGame();
  host::Ref<vornix::quiz::QS_Screen_QuizGame_v1> screen_;
};

}  // namespace brainory
