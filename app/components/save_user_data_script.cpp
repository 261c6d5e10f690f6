#include "app/components/save_user_data_script.h"

#include "core/game/save_user_data_script.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"

namespace brainory {

void SaveUserDataScript::ManagerLoaded(vornix::GameManager* m) {
  manager = dynamic_cast<Manager*>(m);
  if (!manager) host::Log::Error("SaveUserDataScript: the game manager is not the application Manager");
  levelOpenSystem = vornix::DependencyService::GetInstance<vornix::game::LevelOpenSystem>();
  if (!levelOpenSystem) host::Log::Error("DependencyService > QLevelOpenSystem not Found!");
  screen_ = GetComponent<vornix::screens::GameScreen>();
  if (auto* s = screen_.get())
    Subscribe(s->AfterGameOver, [this] { SaveGame(); });
  else
    host::Log::Error("SaveUserDataScript on " + Owner()->Path() + ": no game screen on this object");
}

void SaveUserDataScript::SaveGame() {
  auto* s = screen_.get();
  auto userData = manager ? manager->userData() : nullptr;
  if (!s || !userData) {
    host::Log::Error("SaveUserDataScript: no game screen or no user data: the game is not saved");
    return;
  }
  vornix::game::SaveFinishedGame(s->GetGameSaveItem(), levelOpenSystem.get(), *userData,
                                 manager->PlayGamesIdentifiers().leaderboard);
  // Race and bot scores go to the leaderboard once the social services are there.
}

}  // namespace brainory
