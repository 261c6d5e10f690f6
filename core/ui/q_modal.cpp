/*
 * Opens a dialog by activating and sorting it, binding it to the active screen and adding it to
 * the navigator's modal list, all before the frame's own show runs. The navigator reads that list
 * together with parent to decide whether a screen may go back. Without a manager the list steps
 * are skipped and the frame still shows or hides.
 */
#include "core/ui/q_modal.h"

#include "core/ui/q_game_manager.h"
#include "core/ui/q_navigator.h"

namespace vornix {

QNavigator* QModal::Navigator() const {
  auto* m = m_manager.get();
  return m ? m->Navigator() : nullptr;
}

QScreen* QModal::ActiveScreen() const {
  auto* nav = Navigator();
  return nav ? nav->ActiveScreen() : nullptr;
}

void QModal::ManagerLoaded(IGameManager* manager) { m_manager = manager; }

void QModal::Awake() { QFrame::Awake(); }

void QModal::Update() { QFrame::Update(); }

void QModal::_moveAndReorder() {
  Owner()->SetActive(true);
  auto* nav = Navigator();
  if (!nav) return;
  // Counted before this modal joins the list: the first one gets 13, a second opened over it 14,
  // while screens use 0 to 2.
  if (auto* c = canvas.get()) c->sortingOrder = 13 + static_cast<int>(nav->ModalList().size());
}

void QModal::BindToActiveScreen() { parent = ActiveScreen(); }

void QModal::Show() {
  _moveAndReorder();
  BindToActiveScreen();
  if (auto* nav = Navigator()) nav->HistoryAdd(this);
  FrameShow();
}

void QModal::ShowAni() {
  _moveAndReorder();
  BindToActiveScreen();
  if (auto* nav = Navigator()) nav->HistoryAdd(this);
  FrameShowAni();
}

void QModal::ShowAni(EScreenAni_direction direction, float moveDurationMillis) {
  _moveAndReorder();
  BindToActiveScreen();
  if (auto* nav = Navigator()) nav->HistoryAdd(this);
  FrameShow(direction, moveDurationMillis);
}

void QModal::ShowAni_withoutHistory() {
  _moveAndReorder();
  BindToActiveScreen();
  FrameShowAni();
}

void QModal::ShowOnlyAndEnable() { FrameShow(); }

void QModal::Hide() {
  if (auto* nav = Navigator()) nav->HistoryRemove(this);
  FrameHide();
}

void QModal::HideAni() {
  // Off the list before the slide starts, so this entry stops blocking the way back while the
  // modal is still moving out.
  if (auto* nav = Navigator()) nav->HistoryRemove(this);
  FrameHideAni();
}

void QModal::HideAni(EScreenAni_direction direction, float moveDurationMillis) {
  if (auto* nav = Navigator()) nav->HistoryRemove(this);
  FrameHide(direction, moveDurationMillis);
}

}  // namespace vornix
