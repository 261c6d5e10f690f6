#pragma once
// Asks for a second back press within one second before going back or leaving the app. It sits
// on a screen's object and acts only while that screen is the active one.
#include <functional>
#include <string>

#include "core/services/i_manager_loaded.h"
#include "core/ui/game_manager_ref.h"
#include "core/ui/e_on_quiz_on_tab_back_twice_event.h"
#include "host/base/date_time.h"
#include "host/scene/game_object.h"

namespace vornix {

class QScreen;
class QToastrManager;

class QOnTapBackTwice : public host::Component, public IManagerLoaded {
 public:
  // The key of the toast that asks for the second press.
  static constexpr const char* kPressAgainText = "back.press_again";

  EOnQuizOnTabBackTwiceEvent action = EOnQuizOnTabBackTwiceEvent::BACK;
  GameManagerRef manager;
  host::Ref<QScreen> mainmenu;
  host::Ref<QToastrManager> toastr;
  // The last press that was not a confirmation.
  host::DateTime lastBackBtnClickTime = host::DateTime::MinValue();
  // The clock presses are timed by: the local time unless replaced.
  std::function<host::DateTime()> now = [] { return host::DateTime::Now(); };

  // The navigator's active screen is this component's screen.
  bool Active() const;

  void ManagerLoaded(IGameManager* manager) override;
  void Update() override;
};

}  // namespace vornix
