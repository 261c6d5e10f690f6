// SPDX-License-Identifier: MIT
#pragma once
// Frame time of the host's frame loop (FrameClock::Main()).
#include <cstdint>

#include "host/base/frame_clock.h"

namespace host {

class Time {
 public:
  // Seconds of the frame now running.
  static double DeltaTime() { return FrameClock::Main().deltaTime; }
  // Game time: seconds since the frame loop started.
  static double TimeSinceStart() { return FrameClock::Main().time; }
  static std::int64_t FrameCount() { return FrameClock::Main().frameCount; }
};

}  // namespace host
