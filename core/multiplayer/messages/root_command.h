// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string_view>

namespace vornix::multiplayer {

// The first byte of every race message: which record follows.
enum class RootCommand : std::int32_t { GameState = 11, GameMove = 12, QuiestionsSetup = 13 };

constexpr std::string_view RecordEnumName(RootCommand) { return "Vornix.Multiplayer.ERootMessageCommand"; }

}  // namespace vornix::multiplayer
