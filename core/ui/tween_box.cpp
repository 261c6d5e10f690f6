// SPDX-License-Identifier: MIT
#include "core/ui/tween_box.h"

#include <cmath>

#include "host/base/log.h"
#include "host/scene/time.h"

namespace vornix {

TweenBox::TweenBox(host::GameObject* obj) : obj_(obj) {
  if (auto* t = transform()) Set(t->localPosition);
}

host::RectTransform* TweenBox::transform() const {
  auto* o = obj_.get();
  return o ? &o->Transform() : nullptr;
}

void TweenBox::Set(host::Vector3 v) { vector0_ = vectorCurrent_ = vector2_ = v; }

void TweenBox::MoveInTime(host::Vector3 newVector, double moveTimeInMillis, Callback cb) {
  auto* t = transform();
  if (!t || V3Equal(t->localPosition, newVector)) return;
  callback = std::move(cb);
  vector0_ = vectorCurrent_ = t->localPosition;
  vector2_ = newVector;
  tickMillis = 0;
  inAni = true;
  moveDurationMillis_ = moveTimeInMillis;
}

void TweenBox::Move(host::Vector3 newVector, float speed, Callback cb) {
  auto* t = transform();
  if (!t || V3Equal(t->localPosition, newVector)) return;
  // A negative speed gives a negative time, clamped below: the object reaches its target at once.
  // Zero would divide by zero and not-a-number would never end.
  if (speed == 0 || std::isnan(speed)) {
    host::Log::Warning("TweenBox: speed " + std::to_string(speed) + " moves nothing on " + obj_->Path());
    return;
  }
  double time = host::Vector3::Distance(t->localPosition, newVector) * 300.0 / speed;
  if (time < 0.1) time = 0.1;
  MoveInTime(newVector, time, std::move(cb));
}

void TweenBox::Tick() { Tick(host::Time::DeltaTime()); }

void TweenBox::Tick(double deltaSeconds) {
  if (!inAni) return;
  auto* t = transform();
  if (!t) {
    inAni = false;
    return;
  }
  tickMillis += static_cast<float>(deltaSeconds * 1000.0);
  // A duration that is not a number would never compare below the elapsed time.
  if (moveDurationMillis_ < tickMillis || std::isnan(moveDurationMillis_)) {
    AniBlock = false;
    End();
    return;
  }
  if (V3Equal(vectorCurrent_, vector2_)) {
    AniBlock = false;
    End();
    return;
  }
  AniBlock = true;
  float k = static_cast<float>(tickMillis / moveDurationMillis_);
  vectorCurrent_ = vector0_ - (vector0_ - vector2_) * k;
  t->localPosition = vectorCurrent_;
}

void TweenBox::End() {
  auto* o = obj_.get();
  if (o) o->Transform().localPosition = vector2_;
  vector0_ = vectorCurrent_ = vector2_;
  inAni = false;
  // The end action may start the next move; it must not be cleared after it ran.
  Callback done = std::move(callback);
  callback = nullptr;
  OnMoveEnd(o);
  if (done) done(o);
}

void TweenBox::Stop() {
  inAni = false;
  if (auto* t = transform()) Set(t->localPosition);
  tickMillis = 0;
}

}  // namespace vornix
