// SPDX-License-Identifier: MIT
#pragma once
// The round timer: the seconds spent on the question and a ring that fills towards the limit;
// the disc behind it turns red over the last 40 % of the time.
#include <string>

#include "host/base/date_time.h"
#include "host/scene/graphics.h"

namespace vornix::screens {

class TimerRing : public host::Component {
 public:
  host::Ref<host::Text> textTime;
  host::Ref<host::Image> disc;
  host::Ref<host::Image> ring;
  bool redWhenTimeRunsOut = true;

  void Set(const std::string& text, float fill_0_1);
  // The time's whole seconds, rounded to the nearest.
  void SetTime(host::TimeSpan time, float fill_0_1);
};

}  // namespace vornix::screens
