// SPDX-License-Identifier: MIT
#pragma once
// How the player answers throughout a game: picture buttons, the letter board, or text buttons.
// The numbers are those the progress file and the opened-level records keep.
#include <cstdint>

namespace vornix::game {

enum class InputKind : std::int32_t { Pictures = 0, Letters = 1, Text = 2 };

constexpr std::int32_t ToNumber(InputKind kind) { return static_cast<std::int32_t>(kind); }

}  // namespace vornix::game
