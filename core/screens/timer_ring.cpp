// SPDX-License-Identifier: MIT
#include "core/screens/timer_ring.h"

#include <cmath>

namespace vornix::screens {

// Puts one fill fraction into both the ring and the disc's tint, skipping parts that are not set;
// SetTime goes through it too.
void TimerRing::Set(const std::string& text, float fill_0_1) {
  if (auto* t = textTime.get()) t->SetText(text);
  if (auto* fill = ring.get()) fill->fillAmount = fill_0_1;
  if (auto* bg = disc.get(); bg && redWhenTimeRunsOut) {
    // At 0.8, g is 1 - 0.2 / 0.4 = 0.5; at 1 it is 0, pure red.
    float g = fill_0_1 < 0.6f ? 1.f : 1.f - (fill_0_1 - 0.6f) / (1.f - 0.6f);
    bg->color = {1, g, g, 1};
  }
}

void TimerRing::SetTime(host::TimeSpan time, float fill_0_1) {
  Set(std::to_string(static_cast<long long>(std::llround(time.TotalSeconds()))), fill_0_1);
}

}  // namespace vornix::screens
