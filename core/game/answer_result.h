// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string_view>

namespace vornix::game {

// The result of a round.
enum class AnswerResult : std::int32_t { DID_NOT_ANSWER = 0, CORRECT_ANSWER = 1, INCORRECT = 2, TIMEOUT = 3 };

constexpr std::string_view RecordEnumName(AnswerResult) { return "Vornix.Game.EPlayerGiveAnswer"; }

}  // namespace vornix::game
