// SPDX-License-Identifier: MIT
#pragma once
// Takes its image's picture from the registered image pack once the game has loaded.
#include <string>

#include "core/content/image_pack.h"
#include "core/services/dependency_service.h"
#include "core/ui/game_manager.h"
#include "core/ui/scene_helpers.h"
#include "host/scene/graphics.h"

namespace brainory {

class PackPicture : public host::Component, public vornix::ManagerLoadedListener {
 public:
  std::string key;

  void ManagerLoaded(vornix::GameManager*) override {
    if (auto pack = vornix::DependencyService::GetInstance<vornix::ImagePack>())
      vornix::SceneHelpers::SetSpriteIgnoreNullSprite(GetComponent<host::Image>(), pack->GetByUrl(key));
  }
};

}  // namespace brainory
