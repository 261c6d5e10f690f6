#pragma once
// Toasts: each Show makes its own toast from the template, in the centre of the current
// screen; toasts shown close together overlap.
#include <string>

#include "core/ui/game_manager_ref.h"
#include "host/base/event.h"
#include "host/scene/game_object.h"

namespace vornix {

class QToastrItem;

using QToastr_Event = host::Event<QToastrItem*>;

class QToastrManager : public host::Component {
 public:
  static constexpr float defaultTimeout = 1.5f;

  // The toast's look, set by the scene: its first text shows the message; an animator plays
  // "show" and "hide". A template without a QToastrItem gets one.
  host::Prefab toastTemplate;
  // Raised with the new toast once it has started showing.
  QToastr_Event OnShowToastr;
  GameManagerRef manager;

  // Takes the registered game manager.
  void Start() override;

  QToastrItem* Show(const std::string& text) { return Show(text, defaultTimeout); }
  // Nothing without a game manager or an active screen to show over (logged).
  QToastrItem* Show(const std::string& text, float timeoutSecond);
  void Test() { Show("Test", 1.5f); }

  static void ToastTimeout(QToastrItem* toastr);
  // Removes the toast at once.
  static void DestroyToastr(QToastrItem* toastr);
};

}  // namespace vornix
