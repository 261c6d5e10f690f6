// SPDX-License-Identifier: MIT
#pragma once
// Clients send race messages back to back with no length: one command byte, then one MS-NRBF
// stream. The framer finds where the message at the front of the bytes ends by walking the
// stream's records up to MessageEnd, without building anything. It tells a message that has not
// fully arrived from one that can never be valid, so garbage is refused at once.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace relay {

struct Frame {
  enum class Status { NeedMore, Complete, Malformed };
  Status status = Status::NeedMore;
  std::size_t size = 0;  // Complete: bytes of the message, command byte included
  std::string error;     // Malformed: what is wrong, and where
};

// The command bytes of race messages.
bool IsMessageCommand(std::uint8_t command);

// A message longer than maxSize is Malformed as soon as that is certain.
Frame FrameMessage(std::span<const std::uint8_t> bytes, std::size_t maxSize);

}  // namespace relay
