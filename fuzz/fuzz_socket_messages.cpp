// SPDX-License-Identifier: MIT
// Race messages as the race manager reads them: the root command byte picks the record, the
// stream follows from offset 1. Whatever reads must write back to the same record.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/message_game_start_param.h"
#include "core/multiplayer/messages/message_game_state.h"
#include "core/multiplayer/messages/socket_messages.h"

using vornix::multiplayer::SocketMessages;

namespace {

template <class T>
void Check(std::span<const std::uint8_t> message, std::uint8_t command) {
  T record;
  try {
    record = SocketMessages::FromBytes<T>(message, 1);
  } catch (const vornix::formats::FormatError&) {
    return;
  }
  auto again = SocketMessages::ObjectToByteArray(record, command);
  if (!(SocketMessages::FromBytes<T>(again, 1) == record)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> message(data, size);
  if (size == 0) return 0;
  switch (data[0]) {
    case 11: Check<vornix::multiplayer::MessageGameState>(message, 11); break;
    case 12: Check<vornix::multiplayer::MessageGameMove>(message, 12); break;
    case 13: Check<vornix::multiplayer::MessageGameStartParam>(message, 13); break;
    default:
      // A peer that mislabels its message: every record is tried.
      Check<vornix::multiplayer::MessageGameState>(message, data[0]);
      Check<vornix::multiplayer::MessageGameMove>(message, data[0]);
      Check<vornix::multiplayer::MessageGameStartParam>(message, data[0]);
  }
  return 0;
}
