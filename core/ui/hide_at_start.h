// SPDX-License-Identifier: MIT
#pragma once
// Auxiliary graphics that help while a scene is laid out and vanish when the game runs.
#include "host/scene/game_object.h"

namespace vornix {

class HideAtStart : public host::Component {
 public:
  void Start() override {
    Component::Start();
    Owner()->SetActive(false);
  }
};

}  // namespace vornix
