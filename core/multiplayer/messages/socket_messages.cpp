// SPDX-License-Identifier: MIT
#include "core/multiplayer/messages/socket_messages.h"

#include <string>

namespace vornix::multiplayer {

// Adds the command byte in front of a serialized stream, and steps over it before a read.
std::vector<std::uint8_t> SocketMessages::Prepend(std::uint8_t first, std::vector<std::uint8_t> stream) {
  stream.insert(stream.begin(), first);
  return stream;
}

std::span<const std::uint8_t> SocketMessages::From(std::span<const std::uint8_t> bytes, int offset) {
  // The sign is tested first, as a negative int would cast to a huge size. An offset equal to the
  // size passes and yields an empty span.
  if (offset < 0 || static_cast<std::size_t>(offset) > bytes.size())
    throw formats::FormatError("message: offset " + std::to_string(offset) + " lies outside its " + std::to_string(bytes.size()) +
                               " bytes");
  return bytes.subspan(static_cast<std::size_t>(offset));
}

}  // namespace vornix::multiplayer
