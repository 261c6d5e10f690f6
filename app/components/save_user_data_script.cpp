// SPDX-License-Identifier: MIT
#include "app/components/save_user_data_script.h"

#include "core/game/save_user_data_script.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"

namespace brainory {

// Turns each game over of the session on the same object into a saved record. ManagerLoaded checks
// the manager, fetches the level-open system and subscribes SaveGame to AfterGameOver. SaveGame
// then passes the session's save item, the level system, the user data and the leaderboard
// identifier to SaveFinishedGame.
void SaveUserDataScript::ManagerLoaded(vornix::GameManager* m) {
  if (!manager || manager.get() != m) {
    host::Log::Error("SaveUserDataScript: the game manager is not the application Manager");
    // Set-up goes on after this, so SaveGame still runs at game over, but finds no user data and
    // logs that the game is not saved.
    manager = nullptr;
  }
  levelOpenSystem = vornix::DependencyService::GetInstance<vornix::game::LevelOpenSystem>();
  if (!levelOpenSystem) host::Log::Error("DependencyService > QLevelOpenSystem not Found!");
  session_ = GetComponent<vornix::game::GameSession>();
  if (auto* s = session_.get())
    Subscribe(s->AfterGameOver, [this] { SaveGame(); });
  else
    host::Log::Error("SaveUserDataScript on " + Owner()->Path() + ": no game session on this object");
}

void SaveUserDataScript::SaveGame() {
  auto* s = session_.get();
  auto userData = manager ? manager->userData() : nullptr;
  if (!s || !userData) {
    host::Log::Error("SaveUserDataScript: no game session or no user data: the game is not saved");
    return;
  }
  vornix::game::SaveFinishedGame(s->GetGameSaveItem(), levelOpenSystem.get(), *userData,
                                 manager->PlayGamesIdentifiers().leaderboard);
  // Race and bot scores go to the leaderboard once the social services are there.
}

}  // namespace brainory
