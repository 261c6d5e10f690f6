// SPDX-License-Identifier: MIT
#include "core/ui/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vornix {

void ProgressBar::SetProgress(float progress) {
  if (std::isnan(progress)) progress = 0;
  _value = std::clamp(progress, 0.f, 1.f);
  // The "0%" number format: a whole percent, halves rounded away from zero.
  if (auto* text = progress_text.get())
    text->SetText(std::to_string(static_cast<int>(std::round(static_cast<double>(_value) * 100))) + "%");
  if (auto* fg = progress_fg.get()) fg->fillAmount = _value;
}

}  // namespace vornix
