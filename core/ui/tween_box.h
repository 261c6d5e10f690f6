// SPDX-License-Identifier: MIT
#pragma once
// The tween box: moves one scene object from where it stands to a target local position in a
// given number of milliseconds, in straight-line steps. It does nothing unless its owner calls
// Tick once per frame (a frame does so from its per-frame hook).
#include <functional>

#include "host/base/event.h"
#include "host/scene/game_object.h"
#include "host/scene/math.h"

namespace vornix {

class TweenBox {
 public:
  using Callback = std::function<void(host::GameObject*)>;

  explicit TweenBox(host::GameObject* obj);

  // Starts a move, replacing the running one and its end action without running it. A target
  // equal to the present position does nothing at all, even while another move runs.
  void MoveInTime(host::Vector3 newVector, double moveTimeInMillis, Callback callback);
  // A move whose time follows from the distance: distance * 300 / speed milliseconds, at least
  // 0.1 ms, so a negative speed arrives at once. A speed of zero or not-a-number moves nothing.
  void Move(host::Vector3 newVector, float speed, Callback callback);
  // Advances the running move by this frame's time.
  void Tick();
  void Tick(double deltaSeconds);
  // Finishes at once: the object stands on the target, OnMoveEnd is raised, then the end action runs.
  void End();
  // Abandons the move where it is: no event and no end action.
  void Stop();

  static bool V3Equal(host::Vector3 a, host::Vector3 b) { return (a - b).SqrMagnitude() < 0.0001f; }

  bool InAni() const { return inAni; }
  double moveDurationMillis() const { return moveDurationMillis_; }
  host::GameObject* obj() const { return obj_.get(); }
  host::Vector3 vectorCurrent() const { return vectorCurrent_; }
  host::Vector3 target() const { return vector2_; }

  // Free slots for the owner; the box does not use them.
  int ix = 0;
  int iy = 0;
  // True while a move runs and has not reached its target.
  bool AniBlock = false;
  host::Event<host::GameObject*> OnMoveEnd;

 private:
  host::RectTransform* transform() const;
  void Set(host::Vector3 v);

  host::Ref<host::GameObject> obj_;
  bool inAni = false;
  host::Vector3 vectorCurrent_;
  host::Vector3 vector0_;
  host::Vector3 vector2_;
  float tickMillis = 0;
  double moveDurationMillis_ = 0;
  Callback callback;
};

}  // namespace vornix
