// SPDX-License-Identifier: MIT
#pragma once
// What the game loads once and keeps for the whole run: the packs, the player's progress and
// the level-open system over the progress's level list. The service registry only refers to
// these objects.
#include <memory>

#include "core/content/image_pack.h"
#include "core/content/pack_info.h"
#include "core/content/question_pack.h"
#include "core/content/save_load.h"
#include "core/content/taxonomy_pack.h"
#include "core/game/level_open_system.h"
#include "core/game/user_data.h"

namespace brainory {

class GlobalStore {
 public:
  // Fields are made in this order; the level-open system works on the fresh user data's list.
  GlobalStore();

  std::shared_ptr<vornix::game::UserData> userData;
  std::shared_ptr<vornix::TaxonomyPack> taxonomy;
  std::shared_ptr<vornix::ImagePack> imgPack;
  std::shared_ptr<vornix::QuestionPack> questionsBase;
  std::shared_ptr<vornix::PackInfo> packInfo;
  std::shared_ptr<vornix::game::LevelOpenSystem> levelOpenSystem;
  // How the last read of the progress went.
  vornix::UserDataLoad userDataLoad;

  // Reads the player's progress into userData (a fresh one stays on a first start or when the
  // file cannot be read) and points the level-open system at its level list.
  void LoadUserData();
};

}  // namespace brainory
