/*
 * Lets a back press hide an open, settled feedback frame before the base screen handles it.
 */
#include "app/settings/qs_settings.h"

namespace brainory {

void QS_Settings::OnBackButtonClick() {
  if (auto* frame = feedback.get(); frame && frame->Owner()->ActiveSelf() && !frame->InTransition()) {
    frame->FrameHideAni();
    return;
  }
  QScreen::OnBackButtonClick();
}

}  // namespace brainory
