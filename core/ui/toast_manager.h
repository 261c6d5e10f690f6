// SPDX-License-Identifier: MIT
#pragma once
// Toasts: each Show makes its own toast from the template, in the centre of the current
// screen; toasts shown close together overlap.
#include <string>

#include "core/ui/game_manager_ref.h"
#include "host/base/event.h"
#include "host/scene/game_object.h"

namespace vornix {

class Toast;

using ToastEvent = host::Event<Toast*>;

class ToastManager : public host::Component {
 public:
  static constexpr float defaultTimeout = 1.5f;

  // The toast's look, set by the scene: its first text shows the message; an animator plays
  // "show" and "hide". A template without a Toast gets one.
  host::Prefab toastTemplate;
  // Raised with the new toast once it has started showing.
  ToastEvent OnShowToast;
  GameManagerRef manager;

  // Takes the registered game manager.
  void Start() override;

  Toast* Show(const std::string& text) { return Show(text, defaultTimeout); }
  // Nothing without a game manager or an active screen to show over (logged).
  Toast* Show(const std::string& text, float timeoutSecond);
  void Test() { Show("Test", 1.5f); }

  static void ToastTimeout(Toast* toastr);
  // Removes the toast at once.
  static void DestroyToast(Toast* toastr);
};

}  // namespace vornix
