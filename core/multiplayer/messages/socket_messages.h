// SPDX-License-Identifier: MIT
#pragma once
// Race messages on the wire: one root command byte (RootCommand) followed by the record
// as one MS-NRBF stream, exactly as a .NET peer writes and reads it.
//
//   auto bytes = SocketMessages::ObjectToByteArray(move, static_cast<std::uint8_t>(RootCommand::GameMove));
//   auto back = SocketMessages::FromBytes<MessageGameMove>(bytes, 1);   // throws formats::FormatError
//
// The reader refuses a stream of another class than the one asked for, a stream that lacks one
// of the record's members, and bytes after the stream's end; it accepts members in any order,
// skips members the record does not know, and does not compare the library's version. Offsets
// in its errors count from the start of the stream, after the command byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/formats/nrbf/nrbf.h"

namespace vornix::multiplayer {

class SocketMessages {
 public:
  template <formats::Record T>
  static std::vector<std::uint8_t> ObjectToByteArray(const T& obj) {
    return nrbf::Serialize(obj);
  }
  template <formats::Record T>
  static std::vector<std::uint8_t> ObjectToByteArray(const T& obj, std::uint8_t prepend_byte) {
    return Prepend(prepend_byte, nrbf::Serialize(obj));
  }
  // Null in, null out.
  template <formats::Record T>
  static std::optional<std::vector<std::uint8_t>> ObjectToByteArray(const T* obj) {
    if (!obj) return std::nullopt;
    return ObjectToByteArray(*obj);
  }
  template <formats::Record T>
  static std::optional<std::vector<std::uint8_t>> ObjectToByteArray(const T* obj, std::uint8_t prepend_byte) {
    if (!obj) return std::nullopt;
    return ObjectToByteArray(*obj, prepend_byte);
  }
  static std::optional<std::vector<std::uint8_t>> ObjectToByteArray(std::nullptr_t) { return std::nullopt; }
  static std::optional<std::vector<std::uint8_t>> ObjectToByteArray(std::nullptr_t, std::uint8_t) { return std::nullopt; }

  // The record in the whole array.
  template <formats::Record T>
  static T FromBytes(std::span<const std::uint8_t> bytes) {
    return nrbf::Deserialize<T>(bytes, kReadOptions);
  }
  // The record in the bytes from offset to the end (the race reads every message from 1).
  template <formats::Record T>
  static T FromBytes(std::span<const std::uint8_t> bytes, int offset) {
    return nrbf::Deserialize<T>(From(bytes, offset), kReadOptions);
  }

  static constexpr nrbf::ReadOptions kReadOptions{.requireAllMembers = true};

 private:
  static std::vector<std::uint8_t> Prepend(std::uint8_t first, std::vector<std::uint8_t> stream);
  static std::span<const std::uint8_t> From(std::span<const std::uint8_t> bytes, int offset);
};

}  // namespace vornix::multiplayer
