// SPDX-License-Identifier: MIT
#pragma once
// Spins its object clockwise by a fixed angle every frame (a loading spinner).
#include "host/scene/game_object.h"

namespace vornix {

class RotatingImage : public host::Component {
 public:
  float speed = 4;  // degrees per frame, not per second

  void Update() override {
    Component::Update();
    Transform().localRotation -= speed;
  }
};

}  // namespace vornix
