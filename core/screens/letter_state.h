// SPDX-License-Identifier: MIT
#pragma once

namespace vornix::screens {

// A letter button's state: Open shows its letter and takes clicks, Close keeps the background
// but hides the letter, Hidden is fully transparent and ignores clicks.
enum class LetterState { Open = 0, Close = 1, Hidden = 2 };

}  // namespace vornix::screens
