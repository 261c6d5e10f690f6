// SPDX-License-Identifier: MIT
#include "core/ui/back_pressed_twice.h"

#include "core/services/language.h"
#include "core/ui/game_manager_base.h"
#include "core/ui/screen_navigator.h"
#include "core/ui/toast_manager.h"
#include "host/scene/input.h"

namespace vornix {

bool BackPressedTwice::Active() const {
  auto* m = manager.get();
  auto* screen = mainmenu.get();
  auto* nav = m ? m->Navigator() : nullptr;
  return screen && nav && nav->ActiveScreen() == screen;
}

void BackPressedTwice::ManagerLoaded(GameManager* m) {
  manager = m;
  mainmenu = GetComponent<Screen>();
  if (auto* gm = manager.get()) toastr = gm->Toasts();
}

void BackPressedTwice::Update() {
  Component::Update();
  // Active is true only when the manager has a navigator, which the calls below use without
  // checking.
  if (!host::Input::GetKeyDown(host::KeyCode::Escape) || !manager || !Active()) return;
  if (!manager->Navigator()->TakeBackKeyDown()) return;
  manager->Navigator()->ClaimBackKeyRelease();
  host::DateTime t = now ? now() : host::DateTime::Now();
  // After a first press at 10.0 seconds, one at 10.9 confirms, while one at 11.0 asks again
  // because the comparison is strict. The initial minimum time keeps the very first press from
  // confirming.
  if (t < lastBackBtnClickTime + host::TimeSpan::FromSeconds(1)) {
    switch (action) {
      case BackTwiceAction::EXIT:
        manager->ExitApp();
        break;
      case BackTwiceAction::BACK:
        manager->GoBack();
        break;
    }
    return;
  }
  if (auto* t2 = toastr.get()) t2->Show(Tr(kPressAgainText), 1.5f);
  lastBackBtnClickTime = t;
}

}  // namespace vornix
