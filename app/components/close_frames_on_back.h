#pragma once
// The back key closes a frame shown over a screen (the review of a game, the letter about a
// question) before the screen's own back handling: the first shown of the list goes. It sits on
// the screen's object, added before the components it goes ahead of.
#include <functional>
#include <vector>

#include "core/services/i_manager_loaded.h"
#include "core/ui/game_manager_ref.h"
#include "core/ui/q_screen.h"

namespace brainory {

class QC_CloseFramesOnBack : public host::Component, public vornix::IManagerLoaded {
 public:
  // The topmost first.
  std::vector<host::Ref<vornix::QFrame>> frames;
  // How a frame goes; unset, it slides away. A search goes by its cancel, so that what it looked
  // for stops too.
  std::function<void(vornix::QFrame&)> close;

  void ManagerLoaded(vornix::IGameManager* manager) override;
  void Update() override;

 private:
  vornix::GameManagerRef manager_;
  host::Ref<vornix::QScreen> screen_;
};

}  // namespace brainory
