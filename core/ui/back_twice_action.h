// SPDX-License-Identifier: MIT
#pragma once

namespace vornix {

// What a confirmed second back press does.
enum class BackTwiceAction { BACK = 0, EXIT = 1 };

}  // namespace vornix
