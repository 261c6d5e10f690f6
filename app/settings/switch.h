// SPDX-License-Identifier: MIT
#pragma once
// An on/off switch: a track that is coloured when on, with a knob that stands at its right end
// when on and at its left end when off (the place says it as well as the colour).
#include "host/scene/graphics.h"

namespace brainory {

class Switch : public host::Component {
 public:
  host::Ref<host::Image> track;
  host::Ref<host::GameObject> knob;
  host::Color onColor;
  host::Color offColor;
  float inset = 8;  // the knob's distance from the track's end

  bool IsOn() const { return on_; }
  void SetOn(bool on);

 private:
  bool on_ = false;
};

}  // namespace brainory
