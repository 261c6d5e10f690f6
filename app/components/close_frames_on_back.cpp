// SPDX-License-Identifier: MIT
#include "app/components/close_frames_on_back.h"

#include "core/ui/screen_navigator.h"
#include "host/scene/input.h"

namespace brainory {

void CloseFramesOnBack::ManagerLoaded(vornix::GameManager* manager) {
  manager_ = manager;
  screen_ = GetComponent<vornix::Screen>();
}

void CloseFramesOnBack::Update() {
  Component::Update();
  if (!host::Input::GetKeyDown(host::KeyCode::Escape) || !manager_ || !screen_ || !screen_->Active()) return;
  for (const auto& ref : frames) {
    vornix::Frame* frame = ref.get();
    if (!frame || !frame->Owner()->ActiveSelf()) continue;
    vornix::ScreenNavigator* nav = manager_->Navigator();
    if (!nav || !nav->TakeBackKeyDown()) return;
    // Its release belongs to this press too: the screen does not act on it.
    nav->ClaimBackKeyRelease();
    if (frame->InTransition()) return;
    if (close)
      close(*frame);
    else
      frame->FrameHideAni();
    return;
  }
}

}  // namespace brainory
