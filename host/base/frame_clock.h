// SPDX-License-Identifier: MIT
#pragma once
// Frame time as the frame loop reports it. The loop owns the main clock; tests drive their own.
#include <cstdint>

namespace host {

struct FrameClock {
  double deltaTime = 0;  // seconds of the frame now running
  double time = 0;       // seconds since the clock started
  std::int64_t frameCount = 0;

  void Advance(double dt) {
    deltaTime = dt;
    time += dt;
    frameCount++;
  }

  // The clock of the host's frame loop.
  static FrameClock& Main() {
    static FrameClock clock;
    return clock;
  }
};

}  // namespace host
