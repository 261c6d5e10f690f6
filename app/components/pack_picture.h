#pragma once
// Takes its image's picture from the registered image pack once the game has loaded.
#include <string>

#include "core/content/q_img_pack.h"
#include "core/services/dependency_service.h"
#include "core/services/i_manager_loaded.h"
#include "core/ui/extension_methods.h"
#include "host/scene/graphics.h"

namespace brainory {

class QC_PackPicture : public host::Component, public vornix::IManagerLoaded {
 public:
  std::string key;

  void ManagerLoaded(vornix::IGameManager*) override {
    if (auto pack = vornix::DependencyService::GetInstance<vornix::QImgPack>())
      vornix::ExtensionMethods::SetSpriteIgnoreNullSprite(GetComponent<host::Image>(), pack->GetByUrl(key));
  }
};

}  // namespace brainory
