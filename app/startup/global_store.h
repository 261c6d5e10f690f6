#pragma once
// What the game loads once and keeps for the whole run: the packs, the player's progress and
// the level-open system over the progress's level list. The service registry only refers to
// these objects.
#include <memory>

#include "core/content/q_img_pack.h"
#include "core/content/q_pack_info.h"
#include "core/content/q_questions_pack.h"
#include "core/content/q_taxonomy_pack.h"
#include "core/content/save_load.h"
#include "core/game/q_level_open_system.h"
#include "core/game/user_data.h"

namespace brainory {

class GlobalStore {
 public:
  // Fields are made in this order; the level-open system works on the fresh user data's list.
  GlobalStore();

  std::shared_ptr<vornix::game::UserData> userData;
  std::shared_ptr<vornix::QTaxonomyPack> taxonomy;
  std::shared_ptr<vornix::QImgPack> imgPack;
  std::shared_ptr<vornix::QQuestionsPack> questionsBase;
  std::shared_ptr<vornix::QPackInfo> packInfo;
  std::shared_ptr<vornix::game::QLevelOpenSystem> levelOpenSysem;
  // How the last read of the progress went.
  vornix::UserDataLoad userDataLoad;

  // Reads the player's progress into userData (a fresh one stays on a first start or when the
  // file cannot be read) and points the level-open system at its level list.
  void LoadUserData();
};

}  // namespace brainory
