// SPDX-License-Identifier: MIT
#pragma once
// The back key closes a frame shown over a screen (the review of a game, the letter about a
// question) before the screen's own back handling: the first shown of the list goes. It sits on
// the screen's object, added before the components it goes ahead of.
#include <functional>
#include <vector>

#include "core/ui/game_manager.h"
#include "core/ui/game_manager_ref.h"
#include "core/ui/screen.h"

namespace brainory {

class CloseFramesOnBack : public host::Component, public vornix::ManagerLoadedListener {
 public:
  // The topmost first.
  std::vector<host::Ref<vornix::Frame>> frames;
  // How a frame goes; unset, it slides away. A search goes by its cancel, so that what it looked
  // for stops too.
  std::function<void(vornix::Frame&)> close;

  void ManagerLoaded(vornix::GameManager* manager) override;
  void Update() override;

 private:
  vornix::GameManagerRef manager_;
  host::Ref<vornix::Screen> screen_;
};

}  // namespace brainory
