// SPDX-License-Identifier: MIT
#include "app/settings/settings_screen.h"

namespace brainory {

// Back hides an open feedback frame and goes no further; with the frame inactive or still in
// transition, the base screen handles the key.
void SettingsScreen::OnBackButtonClick() {
  if (auto* frame = feedback.get(); frame && frame->Owner()->ActiveSelf() && !frame->InTransition()) {
    frame->FrameHideAni();
    return;
  }
  Screen::OnBackButtonClick();
}

}  // namespace brainory
