// SPDX-License-Identifier: MIT
#pragma once
// The side a frame slides from or to, as an angle in degrees: the frame moves along the unit
// vector (cos, sin) of the angle. Any other angle may be given where a float direction is taken.

namespace vornix {

enum class SlideDirection { right = 0, top = 90, left = 180, bottom = 270 };

constexpr float AngleOf(SlideDirection direction) { return static_cast<float>(static_cast<int>(direction)); }

}  // namespace vornix
