// SPDX-License-Identifier: MIT
#pragma once
// Asks for a second back press within one second before going back or leaving the app. It sits
// on a screen's object and acts only while that screen is the active one.
#include <functional>
#include <string>

#include "core/ui/back_twice_action.h"
#include "core/ui/game_manager.h"
#include "core/ui/game_manager_ref.h"
#include "host/base/date_time.h"
#include "host/scene/game_object.h"

namespace vornix {

class Screen;
class ToastManager;

class BackPressedTwice : public host::Component, public ManagerLoadedListener {
 public:
  // The key of the toast that asks for the second press.
  static constexpr const char* kPressAgainText = "back.press_again";

  BackTwiceAction action = BackTwiceAction::BACK;
  GameManagerRef manager;
  host::Ref<Screen> mainmenu;
  host::Ref<ToastManager> toastr;
  // The last press that was not a confirmation.
  host::DateTime lastBackBtnClickTime = host::DateTime::MinValue();
  // The clock presses are timed by: the local time unless replaced.
  std::function<host::DateTime()> now = [] { return host::DateTime::Now(); };

  // The navigator's active screen is this component's screen.
  bool Active() const;

  void ManagerLoaded(GameManager* manager) override;
  void Update() override;
};

}  // namespace vornix
