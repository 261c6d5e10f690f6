/*
 * On an Escape press while the screen is active, Update closes the first shown frame of the list
 * and takes the key from the navigator. ManagerLoaded must come first, because Update does nothing
 * without the manager and screen it stores.
 */
#include "app/components/close_frames_on_back.h"

#include "core/ui/q_navigator.h"
#include "host/scene/input.h"

namespace brainory {

void QC_CloseFramesOnBack::ManagerLoaded(vornix::IGameManager* manager) {
  manager_ = manager;
  screen_ = GetComponent<vornix::QScreen>();
}

void QC_CloseFramesOnBack::Update() {
  Component::Update();
  if (!host::Input::GetKeyDown(host::KeyCode::Escape) || !manager_ || !screen_ || !screen_->Active()) return;
  for (const auto& ref : frames) {
    vornix::QFrame* frame = ref.get();
    if (!frame || !frame->Owner()->ActiveSelf()) continue;
    vornix::QNavigator* nav = manager_->Navigator();
    // Taken only once a shown frame is found; with none shown the press is left for other
    // handlers.
    if (!nav || !nav->TakeBackKeyDown()) return;
    // Its release belongs to this press too: the screen does not act on it.
    nav->ClaimBackKeyRelease();
    // The press is already taken here, so pressing again during the slide does not start a second
    // close.
    if (frame->InTransition()) return;
    if (close)
      close(*frame);
    else
      frame->FrameHideAni();
    return;
  }
}

}  // namespace brainory
