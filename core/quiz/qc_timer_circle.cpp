/*
 * Writes a caption, a ring fill and a disc colour to whichever of the three widgets are set.
 */
#include "core/quiz/qc_timer_circle.h"

#include <cmath>

namespace vornix::quiz {

void QC_TimerCircle::Set(const std::string& text, float fill_0_1) {
  if (auto* t = textTime.get()) t->SetText(text);
  if (auto* ring = timeCircleFG.get()) ring->fillAmount = fill_0_1;
  if (auto* bg = timeCircleBG.get(); bg && useRedBgOnLessTimeElapse) {
    // Green and blue fade together: fill 0.6 gives 1 (white), 0.8 gives 0.5, 1 gives 0 (red).
    float g = fill_0_1 < 0.6f ? 1.f : 1.f - (fill_0_1 - 0.6f) / (1.f - 0.6f);
    bg->color = {1, g, g, 1};
  }
}

void QC_TimerCircle::SetTimespanSecond(host::TimeSpan time, float fill_0_1) {
  Set(std::to_string(static_cast<long long>(std::llround(time.TotalSeconds()))), fill_0_1);
}

}  // namespace vornix::quiz
