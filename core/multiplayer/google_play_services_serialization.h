// SPDX-License-Identifier: MIT
#pragma once
// The game layer's own pair over the race messages' serialization: a record's MS-NRBF stream
// with no command byte in front. The Play Games start-up component takes it on as a base, so
// the pair reads GooglePlayServices::ObjectToByteArray / ByteArrayToObject there.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/multiplayer/messages/socket_messages.h"

namespace vornix::multiplayer {

class GooglePlayServicesSerialization {
 public:
  template <formats::Record T>
  static std::vector<std::uint8_t> ObjectToByteArray(const T& obj) {
    return SocketMessages::ObjectToByteArray(obj);
  }
  // Null in, null out.
  template <formats::Record T>
  static std::optional<std::vector<std::uint8_t>> ObjectToByteArray(const std::shared_ptr<T>& obj) {
    return SocketMessages::ObjectToByteArray(obj.get());
  }
  // Throws formats::FormatError for anything but exactly one stream of T.
  template <formats::Record T>
  static T ByteArrayToObject(std::span<const std::uint8_t> arrBytes) {
    return SocketMessages::FromBytes<T>(arrBytes);
  }
};

}  // namespace vornix::multiplayer
