// SPDX-License-Identifier: MIT
#pragma once
// One toast: a short message over the current screen that fades away.
#include <string>

#include "host/scene/game_object.h"

namespace vornix {

class ToastManager;

class Toast : public host::Component {
 public:
  std::string Text;

  // Shows the text in the toast's first text element, plays "show", and hides the toast after
  // timeoutSecond seconds.
  void Begin(std::string text, float timeoutSecond);
  // Plays "hide" and destroys the toast 0.5 s later.
  void ToastTimeout();

 private:
  friend class ToastManager;
  // Timers run on the toast manager when there is one: it stays active while the screen under
  // the toast may be deactivated, which would stop the toast's own routines for good.
  host::Component* TimerOwner();
  host::Ref<ToastManager> owner_;
  bool hiding_ = false;
};

}  // namespace vornix
