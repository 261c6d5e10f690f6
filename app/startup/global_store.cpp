// SPDX-License-Identifier: MIT
#include "app/startup/global_store.h"

#include "core/content/save_load.h"

namespace brainory {

// Makes each pack and a fresh progress record at once, so the pointers can be registered before
// anything is loaded into them.
GlobalStore::GlobalStore()
    : userData(std::make_shared<vornix::game::UserData>()),
      taxonomy(std::make_shared<vornix::TaxonomyPack>()),
      imgPack(std::make_shared<vornix::ImagePack>()),
      questionsBase(std::make_shared<vornix::QuestionPack>()),
      packInfo(std::make_shared<vornix::PackInfo>()),
      levelOpenSystem(std::make_shared<vornix::game::LevelOpenSystem>()) {
  levelOpenSystem->levels = vornix::game::UserData::Levels(userData);
}

void GlobalStore::LoadUserData() {
  userDataLoad = vornix::SaveLoad::LoadUserData(userData);
  // A read may leave no record, and the lines after it need one.
  if (!userData) userData = std::make_shared<vornix::game::UserData>();
  // The level-open system would otherwise go on using the level list of the record it was given
  // before the read.
  levelOpenSystem->levels = vornix::game::UserData::Levels(userData);
}

}  // namespace brainory
