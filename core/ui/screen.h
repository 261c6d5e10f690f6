// SPDX-License-Identifier: MIT
#pragma once
// Screen: a full-screen page. The navigator keeps the history of screens; one is active.
//
// Show, ShowAni, Hide and HideAni here are the screen-level operations (history, front-to-back
// order). They hide the frame's names of the same spelling; the frame-level ones stay reachable
// as FrameShow/FrameHide (see frame.h), and a call through a Frame& reaches those.
#include <functional>

#include "core/ui/frame.h"
#include "core/ui/game_manager.h"
#include "core/ui/game_manager_ref.h"
#include "host/scene/routine.h"

namespace vornix {

class ScreenNavigator;

class Screen : public Frame, public ManagerLoadedListener {
 public:
  // Empty until ManagerLoaded: without it the screen ignores the back key and the other screens.
  GameManagerRef gameManager;

  ScreenNavigator* Navigator() const;
  // The navigator exists and this is its active screen.
  bool Active() const;

  void ManagerLoaded(GameManager* manager) override;
  void Awake() override;
  // Ticks the frame, then acts on the back key when this is the active screen.
  void Update() override;

  // Closes the last open modal when this screen has one, otherwise goes back.
  virtual void OnBackButtonClick();

  // In front, added to the history, in place at once; the previous screen stays behind it.
  virtual void Show();
  // In front, added to the history, sliding in from the navigator's push side in 300 ms; the
  // previous screen is hidden once this frame's defaultTransitionDuration has passed.
  virtual void ShowAni();
  // In front, added to the history, sliding as given; the previous screen is not hidden.
  virtual void ShowAni(SlideDirection direction, float moveDurationMillis);
  // In front, deactivated at once; the history is not changed.
  virtual void Hide();
  // In front, sliding out to the navigator's back side in 300 ms.
  virtual void HideAni();
  virtual void HideAni(SlideDirection direction, float moveDurationMillis);

  // In front with the frame's own slide; history and active screen unchanged.
  void ShowAniWithoutHistory();
  // The frame-level show alone: no reordering, no history.
  void ShowOnlyAndEnable();
  // Places the main camera in front of this screen.
  void GoTo();

  void WhenHideCallback(host::GameObject* screen) override;

 private:
  friend class ScreenNavigator;
  // Activates this screen and lays the screens out in three layers: this one in front, the
  // active one behind it, the rest at the back.
  void MoveAndReorder(bool forHide);
  int ScreenOrder(const Screen* screen, bool reverse) const;
  host::Routine timeoutAction(float millis, std::function<void()> action);
};

}  // namespace vornix
