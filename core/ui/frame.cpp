// SPDX-License-Identifier: MIT
#include "core/ui/frame.h"

#include <cmath>

#include "host/base/log.h"
#include "host/base/type_name.h"
#include "host/scene/scene.h"
#include "host/scene/time.h"

namespace vornix {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// Below this a slide counts as no animation.
constexpr float kInstantMillis = 0.1f;
}  // namespace

Frame::~Frame() = default;

void Frame::Awake() {
  Component::Awake();
  awakeRan_ = true;
  awakeFrame_ = host::Time::FrameCount();
  if (!pos) pos = std::make_unique<TweenBox>(Owner());
  if (!canvas) canvas = GetComponent<host::Canvas>();
  rect_ = &Transform();
}

void Frame::Update() {
  Component::Update();
  updateRan_ = true;
  if (pos) pos->Tick();
}

void Frame::InitCheck() {
  host::GameObject* o = Owner();
  // The creation hook runs when the object first becomes active, the per-frame hook from the
  // next frame on; only a frame that had its chance and missed it is reported.
  bool building = o && o->GetScene() && o->GetScene()->IsBuilding();
  if (!awakeRan_ && !warnedAwake_ && o && o->ActiveInHierarchy() && !building) {
    warnedAwake_ = true;
    host::Log::Warning(host::TypeNameOf(*this) + " on " + o->Path() +
                       ": the creation hook of Frame did not run; an override of Awake must call Frame::Awake");
  }
  if (awakeRan_ && !updateRan_ && !warnedUpdate_ && host::Time::FrameCount() > awakeFrame_ + 1 &&
      IsActiveAndEnabled()) {
    warnedUpdate_ = true;
    host::Log::Warning(host::TypeNameOf(*this) + " on " + (o ? o->Path() : std::string("?")) +
                       ": the per-frame hook of Frame did not run; an override of Update must call Frame::Update");
  }
}

host::Vector3 Frame::OffScreenPoint(float direction) const {
  if (!rect_) return {};
  float w = rect_->Width(), h = rect_->Height();
  float d = std::sqrt(w * w + h * h);
  float a = direction * kDegToRad;
  return {2 * d * std::cos(a), 2 * d * std::sin(a), 0};
}

bool Frame::CanSlide() const { return rect_ && pos && !TweenBox::V3Equal(OffScreenPoint(0), {}); }

void Frame::FrameShow() { FrameShow(defaultTransitionDirection, 0); }
void Frame::FrameHide() { FrameHide(defaultTransitionDirection, 0); }
void Frame::FrameShowAni() { FrameShow(defaultTransitionDirection, defaultTransitionDuration); }
void Frame::FrameHideAni() { FrameHide(defaultTransitionDirection, defaultTransitionDuration); }

void Frame::FrameShow(SlideDirection direction, float moveDurationMillis) {
  FrameShow(AngleOf(direction), moveDurationMillis);
}

void Frame::FrameHide(SlideDirection direction, float moveDurationMillis) {
  FrameHide(AngleOf(direction), moveDurationMillis);
}

void Frame::FrameShow(float direction, float moveDurationMillis) {
  host::GameObject* o = Owner();
  if (!o) return;
  o->SetActive(true);
  InitCheck();
  // A duration that is not a number counts as no animation.
  if (!(moveDurationMillis >= kInstantMillis)) {
    Transform().localPosition = {0, 0, 0};
  } else if (!rect_ || !pos) {
    Transform().localPosition = {0, 0, 0};
    return;
  } else if (!CanSlide()) {
    // A rectangle without size has nowhere to slide from: the slide would never start and
    // never end, so the frame appears at once.
    Transform().localPosition = {0, 0, 0};
  } else {
    Transform().localPosition = OffScreenPoint(direction);
    inTransition_ = true;
    pos->MoveInTime({0, 0, 0}, moveDurationMillis, [this](host::GameObject*) { inTransition_ = false; });
  }
  OnShow();
  OnShow2();
}

void Frame::FrameHide(float direction, float moveDurationMillis) {
  host::GameObject* o = Owner();
  if (!o) return;
  InitCheck();
  if (!(moveDurationMillis >= kInstantMillis)) {
    o->SetActive(false);
  } else {
    o->SetActive(true);
    if (!rect_ || !pos) {
      o->SetActive(false);
      return;
    }
    if (!CanSlide()) {
      o->SetActive(false);
    } else {
      Transform().localPosition = {0, 0, 0};
      inTransition_ = true;
      pos->MoveInTime(OffScreenPoint(direction), moveDurationMillis,
                      [this](host::GameObject* moved) { WhenHideCallback(moved); });
    }
  }
  OnHide();
  OnHide2();
}

void Frame::WhenHideCallback(host::GameObject* screen) {
  if (screen) screen->SetActive(false);
  inTransition_ = false;
}

}  // namespace vornix
