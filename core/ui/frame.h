// SPDX-License-Identifier: MIT
#pragma once
// Frame: every panel that is shown and hidden as a whole, at once or by sliding in from (or
// out to) a point two diagonals off its resting place, driven by its tween box.
//
// Naming. The frame-level operations are FrameShow, FrameHide, FrameShowAni and FrameHideAni.
// A plain frame also offers them as Show, Hide, ShowAni and HideAni, which only forward. Screens
// and modals declare their own Show, ShowAni, Hide and HideAni (with history and reordering);
// those hide the forwarding names, so
//   - through a Frame& (or any plain frame) Show() is the frame-level operation;
//   - through a Screen& or Modal&, Show() is the screen's or modal's, and the frame-level
//     forms with a direction are not reachable by the plain name at all;
//   - code that means the frame-level operation on a screen (the navigator, a screen's own
//     operations) writes FrameShow/FrameHide, so a reader always sees which one runs.
// The plain names are not virtual: a subclass changes what a show or hide does by overriding
// the Frame* virtuals (an override of one overload adds `using Frame::FrameShow;` so the other
// overloads stay visible); the plain names reach that override too.
#include <memory>

#include "core/ui/slide_direction.h"
#include "core/ui/tween_box.h"
#include "host/base/event.h"
#include "host/scene/graphics.h"

namespace vornix {

class Frame : public host::Component {
 public:
  Frame() = default;
  ~Frame() override;

  std::unique_ptr<TweenBox> pos;
  SlideDirection defaultTransitionDirection = SlideDirection::right;
  float defaultTransitionDuration = 300;  // milliseconds
  // Code subscribes to OnShow/OnHide; OnShow2/OnHide2 are the lists the scene binds. Both are
  // raised when a show or hide begins, the code event first.
  host::Event<> OnShow2;
  host::Event<> OnHide2;
  host::Event<> OnShow;
  host::Event<> OnHide;
  // Taken from the frame's object at creation when the scene did not set it.
  host::Ref<host::Canvas> canvas;
  // The screen-ratio fitting sets the width from the height for frames that carry this flag.
  bool scaleAspectRatioWidth = false;

  bool InTransition() const { return inTransition_; }
  // The frame's rectangle, known once the creation hook ran.
  bool HasRect() const { return rect_ != nullptr; }

  void Awake() override;
  void Update() override;

  // Frame-level operations.
  virtual void FrameShow();     // in place at once
  virtual void FrameHide();     // deactivated at once
  virtual void FrameShowAni();  // default direction and duration
  virtual void FrameHideAni();
  virtual void FrameShow(SlideDirection direction, float moveDurationMillis);
  virtual void FrameShow(float direction, float moveDurationMillis);
  virtual void FrameHide(SlideDirection direction, float moveDurationMillis);
  virtual void FrameHide(float direction, float moveDurationMillis);
  // Runs when an animated hide ends: deactivates the object and clears InTransition.
  virtual void WhenHideCallback(host::GameObject* screen);

  // The same operations under their plain names, for frames that are only frames.
  void Show() { FrameShow(); }
  void Hide() { FrameHide(); }
  void ShowAni() { FrameShowAni(); }
  void HideAni() { FrameHideAni(); }
  void Show(SlideDirection direction, float moveDurationMillis) { FrameShow(direction, moveDurationMillis); }
  void Show(float direction, float moveDurationMillis) { FrameShow(direction, moveDurationMillis); }
  void Hide(SlideDirection direction, float moveDurationMillis) { FrameHide(direction, moveDurationMillis); }
  void Hide(float direction, float moveDurationMillis) { FrameHide(direction, moveDurationMillis); }

  // Two diagonals of the rectangle along the angle: where a slide starts or ends.
  host::Vector3 OffScreenPoint(float direction) const;

 protected:
  bool updateRan_ = false;
  bool awakeRan_ = false;

 private:
  void InitCheck();
  // A slide needs the rectangle, the tween box and a distance to cover.
  bool CanSlide() const;

  host::RectTransform* rect_ = nullptr;
  bool inTransition_ = false;
  std::int64_t awakeFrame_ = -1;
  bool warnedAwake_ = false;
  bool warnedUpdate_ = false;
};

}  // namespace vornix
