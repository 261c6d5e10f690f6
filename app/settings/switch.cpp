// SPDX-License-Identifier: MIT
#include "app/settings/switch.h"

#include "host/scene/layout.h"

namespace brainory {

// Anchors and pivots the knob at the same end of the track, so the inset counts inwards: with 8, x
// is -8 from the right end when on and 8 from the left end when off.
void Switch::SetOn(bool on) {
  on_ = on;
  if (auto* t = track.get()) t->color = on ? onColor : offColor;
  if (auto* k = knob.get()) {
    auto& r = k->Transform();
    float end = on ? 1.f : 0.f;
    r.anchorMin.x = r.anchorMax.x = end;
    r.pivot.x = end;
    host::Vector2 at{on ? -inset : inset, 0};
    // The pin holds a position of its own, which has to agree with the rectangle's.
    if (auto* pin = k->GetComponent<host::RectPin>()) pin->anchoredPosition = at;
    r.SetAnchoredPosition(at);
  }
}

}  // namespace brainory
