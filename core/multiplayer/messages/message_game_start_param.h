// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string_view>

namespace vornix::multiplayer {

// The host's announcement of the game session it created on the backend.
struct MessageGameStartParam {
  static constexpr std::string_view kTypeName = "Vornix.Multiplayer.MessageGameStartParam";
  static constexpr bool kIsValueType = true;

  std::int32_t questions_count = 0;
  std::uint8_t players_count = 0;  // connected participants, host included
  std::int32_t gameSessionId = 0;

  template <class V>
  void Visit(V& v) {
    v("questions_count", questions_count);
    v("players_count", players_count);
    v("gameSessionId", gameSessionId);
  }

  bool operator==(const MessageGameStartParam&) const = default;
};

}  // namespace vornix::multiplayer
