// SPDX-License-Identifier: MIT
#include "core/ui/modal.h"

#include "core/ui/game_manager_base.h"
#include "core/ui/screen_navigator.h"

namespace vornix {

// Adds the modal bookkeeping around the frame's own show and hide. Showing activates and sorts the
// modal, notes the active screen as its parent, enters it in the navigator's history and then lets
// the frame move it; hiding leaves the history first. Without a manager the history steps are
// skipped, but the frame still shows or hides.
ScreenNavigator* Modal::Navigator() const {
  auto* m = gameManager.get();
  return m ? m->Navigator() : nullptr;
}

Screen* Modal::ActiveScreen() const {
  auto* nav = Navigator();
  return nav ? nav->ActiveScreen() : nullptr;
}

void Modal::ManagerLoaded(GameManager* manager) { gameManager = manager; }

void Modal::Awake() { Frame::Awake(); }

void Modal::Update() { Frame::Update(); }

void Modal::MoveAndReorder() {
  Owner()->SetActive(true);
  auto* nav = Navigator();
  if (!nav) return;
  // Counted before HistoryAdd puts this modal in the list: the first one opened gets 13, a second
  // over it 14, both above the screens' highest order of 2.
  if (auto* c = canvas.get()) c->sortingOrder = 13 + static_cast<int>(nav->ModalList().size());
}

void Modal::BindToActiveScreen() { parent = ActiveScreen(); }

void Modal::Show() {
  MoveAndReorder();
  BindToActiveScreen();
  if (auto* nav = Navigator()) nav->HistoryAdd(this);
  FrameShow();
}

void Modal::ShowAni() {
  MoveAndReorder();
  BindToActiveScreen();
  if (auto* nav = Navigator()) nav->HistoryAdd(this);
  FrameShowAni();
}

void Modal::ShowAni(SlideDirection direction, float moveDurationMillis) {
  MoveAndReorder();
  BindToActiveScreen();
  if (auto* nav = Navigator()) nav->HistoryAdd(this);
  FrameShow(direction, moveDurationMillis);
}

void Modal::ShowAniWithoutHistory() {
  MoveAndReorder();
  BindToActiveScreen();
  FrameShowAni();
}

void Modal::ShowOnlyAndEnable() { FrameShow(); }

void Modal::Hide() {
  if (auto* nav = Navigator()) nav->HistoryRemove(this);
  FrameHide();
}

void Modal::HideAni() {
  if (auto* nav = Navigator()) nav->HistoryRemove(this);
  FrameHideAni();
}

void Modal::HideAni(SlideDirection direction, float moveDurationMillis) {
  if (auto* nav = Navigator()) nav->HistoryRemove(this);
  FrameHide(direction, moveDurationMillis);
}

}  // namespace vornix
