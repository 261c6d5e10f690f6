// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string_view>

namespace vornix::multiplayer {

// A state signal of the race handshake; key is an GameStateKey value.
struct MessageGameState {
  static constexpr std::string_view kTypeName = "Vornix.Multiplayer.MessageGameState";
  static constexpr bool kIsValueType = true;

  std::int32_t key = 0;
  std::int32_t value = 0;  // 1 with GameStart, 0 with every other key

  template <class V>
  void Visit(V& v) {
    v("key", key);
    v("value", value);
  }

  bool operator==(const MessageGameState&) const = default;
};

}  // namespace vornix::multiplayer
