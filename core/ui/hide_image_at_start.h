// SPDX-License-Identifier: MIT
#pragma once
// Switches off the image of its object when the game runs; the object and its children stay.
#include "host/scene/graphics.h"

namespace vornix {

class HideImageAtStart : public host::Component {
 public:
  void Start() override {
    Component::Start();
    if (auto* image = GetComponent<host::Image>()) image->SetEnabled(false);
  }
};

}  // namespace vornix
