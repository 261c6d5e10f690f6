// SPDX-License-Identifier: MIT
#include "core/multiplayer/messages/relay_wire.h"

namespace vornix::multiplayer::relay_wire {

// Decodes relayed bytes and builds command records. Unescape compacts the buffer as it reads: the
// write index never passes the read index, since a pair shrinks to one byte.
bool Unescape(std::vector<std::uint8_t>& bytes) {
  bool wellFormed = true;
  std::size_t out = 0;
  for (std::size_t i = 0; i < bytes.size(); i++) {
    std::uint8_t b = bytes[i];
    if (b == kEscape && i + 1 < bytes.size() && (bytes[i + 1] == kEscapedEnd || bytes[i + 1] == kEscapedEscape)) {
      // 25 01 41 becomes 26 41.
      b = bytes[++i] == kEscapedEnd ? kRecordEnd : kEscape;
    } else if (b == kEscape) {
      wellFormed = false;
    }
    bytes[out++] = b;
  }
  bytes.resize(out);
  return wellFormed;
}

// Neither part is escaped, so a 0x26 inside one would end the record early.
std::string CommandRecord(std::string_view command, std::string_view argument) {
  std::string r;
  r.reserve(command.size() + argument.size() + 3);
  r += '$';
  r += command;
  r += '|';
  r += argument;
  r += static_cast<char>(kRecordEnd);
  return r;
}

}  // namespace vornix::multiplayer::relay_wire
