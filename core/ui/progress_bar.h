// SPDX-License-Identifier: MIT
#pragma once
// A progress bar: a foreground image filled to the value and a text showing it in percent.
#include "host/scene/graphics.h"

namespace vornix {

class ProgressBar : public host::Component {
 public:
  host::Ref<host::Image> progress_fg;
  host::Ref<host::Image> progress_bg;
  host::Ref<host::Text> progress_text;

  float Value() const { return _value; }
  void Value(float progress) { SetProgress(progress); }

 private:
  // Clamped to 0..1; a value that is not a number counts as 0.
  void SetProgress(float progress);
  float _value = 0;
};

}  // namespace vornix
