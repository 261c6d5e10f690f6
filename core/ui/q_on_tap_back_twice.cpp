/*
 * Turns the back key into a two-press confirmation. An Update that sees the key go down takes it
 * from the navigator, then either runs the action or shows the toast and starts the one-second
 * window.
 */
#include "core/ui/q_on_tap_back_twice.h"

#include "core/services/q_language_service.h"
#include "core/ui/q_game_manager.h"
#include "core/ui/q_navigator.h"
#include "core/ui/q_toastr_manager.h"
#include "host/scene/input.h"

namespace vornix {

bool QOnTapBackTwice::Active() const {
  auto* m = manager.get();
  auto* screen = mainmenu.get();
  auto* nav = m ? m->Navigator() : nullptr;
  return screen && nav && nav->ActiveScreen() == screen;
}

void QOnTapBackTwice::ManagerLoaded(IGameManager* m) {
  manager = m;
  mainmenu = GetComponent<QScreen>();
  if (auto* gm = manager.get()) toastr = gm->Toastr();
}

void QOnTapBackTwice::Update() {
  Component::Update();
  if (!host::Input::GetKeyDown(host::KeyCode::Escape) || !manager || !Active()) return;
  if (!manager->Navigator()->TakeBackKeyDown()) return;
  // Claimed on the first press as well, so releasing the key does not make the screen's own
  // handler go back while the toast asks for a second press.
  manager->Navigator()->ClaimBackKeyRelease();
  host::DateTime t = now ? now() : host::DateTime::Now();
  // After a first press at 10.0 s, one at 10.8 s confirms, while one at exactly 11.0 s asks again.
  if (t < lastBackBtnClickTime + host::TimeSpan::FromSeconds(1)) {
    switch (action) {
      case EOnQuizOnTabBackTwiceEvent::EXIT:
        manager->ExitApp();
        break;
      case EOnQuizOnTabBackTwiceEvent::BACK:
        manager->GoBack();
        break;
    }
    return;
  }
  if (auto* t2 = toastr.get()) t2->Show(Tr(kPressAgainText), 1.5f);
  lastBackBtnClickTime = t;
}

}  // namespace vornix
