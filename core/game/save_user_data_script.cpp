#include "core/game/save_user_data_script.h"

#include "host/base/log.h"

namespace vornix::game {

void SaveFinishedGame(const std::shared_ptr<BrainoryGameSave_v1>& record, QLevelOpenSystem* levelOpenSystem,
                      UserData& userData) {
  if (!record) {
    host::Log::Error("SaveUserDataScript > no save record for the finished game");
    return;
  }
  if (levelOpenSystem) {
    levelOpenSystem->AddCompletedGameForOpenLevel(*record);
  } else {
    host::Log::Error("DependencyService > QLevelOpenSystem not Found!");
  }
  userData.Score += record->Score;
  userData.AppendGameAndSave(record);
}

}  // namespace vornix::game
