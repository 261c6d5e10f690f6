// SPDX-License-Identifier: MIT
#include "core/ui/screen.h"

#include "core/ui/game_manager_base.h"
#include "core/ui/screen_navigator.h"
#include "host/scene/camera.h"
#include "host/scene/input.h"

namespace vornix {

// Makes a frame into a navigable screen. The show operations centre it on the camera, put it in
// front, record it with the navigator unless told otherwise, and leave the motion to the frame. On
// a released Escape key the active screen closes its open modal or goes back. Without a manager,
// showing and hiding still work, but nothing is recorded or reordered.
ScreenNavigator* Screen::Navigator() const {
  auto* m = gameManager.get();
  return m ? m->Navigator() : nullptr;
}

bool Screen::Active() const {
  auto* nav = Navigator();
  return nav && nav->ActiveScreen() == this;
}

void Screen::ManagerLoaded(GameManager* manager) { gameManager = manager; }

void Screen::Awake() { Frame::Awake(); }

void Screen::Update() {
  Frame::Update();
  if (!gameManager || !host::Input::GetKeyUp(host::KeyCode::Escape) || !Active()) return;
  // Active() has just proved that the navigator exists. TakeBackKeyUp decides whether this release
  // still counts, so one press need not be handled twice.
  if (Navigator()->TakeBackKeyUp()) OnBackButtonClick();
}

void Screen::OnBackButtonClick() {
  auto* nav = Navigator();
  if (!nav) return;
  if (nav->ScreenHaveOpenModal(this))
    nav->PopModal(true);
  else
    nav->GoBack();
}

void Screen::Show() {
  MoveAndReorder(false);
  if (auto* nav = Navigator()) nav->HistoryAdd(this);
  FrameShow();
}

void Screen::ShowAni() {
  MoveAndReorder(false);
  auto* nav = Navigator();
  host::Ref<Screen> previous;
  if (nav) {
    // Read before HistoryAdd, which can change the active screen.
    previous = nav->ActiveScreen();
    nav->HistoryAdd(this);
  }
  // Pushing the screen that is already on top must not hide it behind its own slide.
  if (previous && previous.get() != this) {
    // The old screen stays visible behind the slide and goes after the delay, 300 ms by default.
    // The reference covers its being destroyed meanwhile.
    StartRoutine(timeoutAction(defaultTransitionDuration, [previous] {
      if (auto* p = previous.get()) p->Hide();
    }));
  }
  FrameShow(nav ? nav->defaultScreenPushAni : SlideDirection::right, 300);
}

void Screen::ShowAni(SlideDirection direction, float moveDurationMillis) {
  MoveAndReorder(false);
  if (auto* nav = Navigator()) nav->HistoryAdd(this);
  FrameShow(direction, moveDurationMillis);
}

void Screen::ShowAniWithoutHistory() {
  MoveAndReorder(false);
  FrameShowAni();
}

void Screen::ShowOnlyAndEnable() { FrameShow(); }

void Screen::Hide() {
  // Brings the screen to the front and activates it even though it is about to be hidden; HideAni
  // relies on the same step to slide out above the others.
  MoveAndReorder(false);
  FrameHide();
}

void Screen::HideAni() {
  MoveAndReorder(false);
  auto* nav = Navigator();
  FrameHide(nav ? nav->defaultScreenBackAni : SlideDirection::right, 300);
}

void Screen::HideAni(SlideDirection direction, float moveDurationMillis) {
  MoveAndReorder(false);
  FrameHide(direction, moveDurationMillis);
}

void Screen::GoTo() {
  auto* cam = host::Camera::Main();
  if (!cam) return;
  cam->Owner()->Transform().SetWorldPosition(Transform().WorldPosition() + host::Vector3{0, 0, -1});
}

void Screen::WhenHideCallback(host::GameObject* screen) { Frame::WhenHideCallback(screen); }

int Screen::ScreenOrder(const Screen* screen, bool reverse) const {
  if (!gameManager) return 0;
  auto* nav = Navigator();
  const Screen* active = nav ? nav->ActiveScreen() : nullptr;
  // Tested before the active screen, so a screen that is both counts as this one and stays in
  // front.
  if (screen == this) return reverse ? 1 : 0;
  if (screen == active) return reverse ? 0 : 1;
  return 2;
}

// Runs before HistoryAdd in the show operations, so the screen being left is still the active one
// and lands directly behind. Showing B over A gives B depth 0 and sorting order 2, A depth 1 and
// order 1, and the rest depth 2 and order 0.
void Screen::MoveAndReorder(bool forHide) {
  Owner()->SetActive(true);
  if (auto* cam = host::Camera::Main()) {
    host::Vector3 c = cam->Owner()->Transform().WorldPosition();
    Transform().SetWorldPosition({c.x, c.y, 0});
  }
  auto* manager = gameManager.get();
  if (!manager) return;
  // A copy: a screen's hooks may change the list while it is laid out.
  auto screens = manager->Screens();
  for (auto& ref : screens) {
    Screen* s = ref.get();
    if (!s) continue;
    int order = ScreenOrder(s, forHide);
    host::Vector3 w = s->Transform().WorldPosition();
    s->Transform().SetWorldPosition({w.x, w.y, static_cast<float>(order)});
    if (auto* c = s->canvas.get()) c->sortingOrder = 2 - order;
  }
}

host::Routine Screen::timeoutAction(float millis, std::function<void()> action) {
  // The wait takes seconds: 300 becomes 0.3.
  co_await host::WaitSeconds(millis / 1000.0);
  if (action) action();
}

}  // namespace vornix
