// SPDX-License-Identifier: MIT
#pragma once
// Modal: a dialog laid over the screens. It belongs to the screen that was active when it was
// shown; while it is open that screen's back key closes it and going back waits.
//
// Show, ShowAni, Hide and HideAni here are the modal-level operations (the navigator's modal
// list, sorting above the screens). They hide the frame's names of the same spelling; the
// frame-level ones stay reachable as FrameShow/FrameHide (see frame.h).
#include "core/ui/frame.h"
#include "core/ui/game_manager.h"
#include "core/ui/game_manager_ref.h"

namespace vornix {

class ScreenNavigator;
class Screen;

class Modal : public Frame, public ManagerLoadedListener {
 public:
  // A modal slides from the top in 100 ms unless the scene sets otherwise.
  Modal() { Reset(); }

  GameManagerRef gameManager;
  // The screen that was active when the modal was last shown.
  host::Ref<Screen> parent;
  // Bound by the scene to what the modal's buttons do.
  host::Event<> OnConfirm2;
  host::Event<> OnCancel2;

  ScreenNavigator* Navigator() const;
  Screen* ActiveScreen() const;

  void ManagerLoaded(GameManager* manager) override;
  void Awake() override;
  void Update() override;

  // Sorted above every screen, bound to the active screen, added to the modal list, in place at once.
  virtual void Show();
  // As Show, sliding with the modal's own direction and duration.
  virtual void ShowAni();
  virtual void ShowAni(SlideDirection direction, float moveDurationMillis);
  // Removed from the modal list, deactivated at once.
  virtual void Hide();
  virtual void HideAni();
  virtual void HideAni(SlideDirection direction, float moveDurationMillis);

  // Shown with its own slide but not added to the list: it neither blocks going back nor is
  // closed by the back key.
  void ShowAniWithoutHistory();
  void ShowOnlyAndEnable();

  void Confirm() { OnConfirm2(); }
  void Cancel() { OnCancel2(); }

  // The defaults of a newly placed modal.
  void Reset() {
    defaultTransitionDirection = SlideDirection::top;
    defaultTransitionDuration = 100;
  }

 private:
  // Activates the modal and sorts it at 13 + the number of open modals.
  void MoveAndReorder();
  void BindToActiveScreen();
};

}  // namespace vornix
