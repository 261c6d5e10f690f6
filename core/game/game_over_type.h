// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string_view>

namespace vornix::game {

// The result of a game. DISCONNECTED comes from a race whose peers left.
enum class GameOverType : std::int32_t { NONE = 0, COMPLETE = 1, FAIL = 2, DISCONNECTED = 10 };

constexpr std::string_view RecordEnumName(GameOverType) { return "Vornix.Game.EGameOverType"; }

const char* ToString(GameOverType type);

}  // namespace vornix::game
