/*
 * Creates the packs up front and reads the player's progress on request, keeping the level-open
 * system on the level list of the current user data.
 */
#include "app/startup/global_store.h"

#include "core/content/save_load.h"

namespace brainory {

GlobalStore::GlobalStore()
    : userData(std::make_shared<vornix::game::UserData>()),
      taxonomy(std::make_shared<vornix::QTaxonomyPack>()),
      imgPack(std::make_shared<vornix::QImgPack>()),
      questionsBase(std::make_shared<vornix::QQuestionsPack>()),
      packInfo(std::make_shared<vornix::QPackInfo>()),
      levelOpenSysem(std::make_shared<vornix::game::QLevelOpenSystem>()) {
  levelOpenSysem->levels = vornix::game::UserData::Levels(userData);
}

void GlobalStore::LoadUserData() {
  userDataLoad = vornix::SaveLoad::LoadUserData(userData);
  if (!userData) userData = std::make_shared<vornix::game::UserData>();
  // userData may be another object by now, so the level list is taken from it again.
  levelOpenSysem->levels = vornix::game::UserData::Levels(userData);
}

}  // namespace brainory
