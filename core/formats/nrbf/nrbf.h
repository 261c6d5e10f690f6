// SPDX-License-Identifier: MIT
#pragma once
// MS-NRBF, the binary object format of the .NET runtime: the game's binary object files and the
// race messages. Records are written as the runtime's BinaryFormatter writes them (header,
// libraries, classes with member types, List<T> as its private fields, shared objects written
// once and referred to afterwards) and read back from the same field descriptions.
//
//   auto bytes = vornix::nrbf::Serialize(pack);
//   auto back = vornix::nrbf::Deserialize<QuestionPack>(bytes);            // throws FormatError
//
// The root is a record held by value or a std::shared_ptr<R> (a null one is written as the
// stream of a null object and reads back as nullptr). Strings of equal value are written once
// and referred to afterwards. The reader matches members by name, so their order does not
// matter, ignores members the record does not declare, and converts an integer member of
// another width when the value fits. It refuses anything malformed, truncated, of another class
// or library, cyclic, or expanding beyond what the input's size allows. Streams in the order
// this writer and the runtime keep are read in one pass straight into the records; any other
// stream is read again through a parsed graph, which also names what is wrong with it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "core/formats/format_error.h"
#include "core/formats/nrbf/type_info.h"

namespace vornix::nrbf {

struct ReadOptions {
  // Refuse a stream that lacks a member the record declares; otherwise the field keeps the
  // value the record's constructor gave it (files written before the field existed).
  bool requireAllMembers = false;
  // Records that hold no references (no pointers, no lists) and have equal members are read
  // as one object: for a history whose records are never changed once read, where each copy
  // of the same record would otherwise cost its own memory.
  bool shareEqualRecords = false;
};

// How many streams this thread has read each way: in one pass, or through the graph (after the
// one pass gave up, or for a root it cannot reset). Lets a test see which way a file went.
struct ReadPaths {
  std::uint64_t onePass = 0;
  std::uint64_t graph = 0;
};
const ReadPaths& ThisThreadReadPaths();

namespace detail {

std::vector<std::uint8_t> SerializeRoot(const TypeInfo& type, const void* root);
// Reads one stream from the front of bytes into root; returns the bytes it took. With
// wholeInput, bytes left after the stream's end are an error.
std::size_t DeserializeRoot(const TypeInfo& type, void* root, std::span<const std::uint8_t> bytes,
                            const ReadOptions& options, bool wholeInput);

template <class T>
concept Root = (formats::Record<T> && std::is_default_constructible_v<T>) ||
               (requires { typename T::element_type; } && std::is_same_v<T, std::shared_ptr<typename T::element_type>> &&
                formats::Record<typename T::element_type>);

}  // namespace detail

template <detail::Root T>
std::vector<std::uint8_t> Serialize(const T& root) {
  return detail::SerializeRoot(detail::kTypeInfo<T>, &root);
}

// The whole input must be exactly one stream.
template <detail::Root T>
T Deserialize(std::span<const std::uint8_t> bytes, const ReadOptions& options = {}) {
  T root{};
  detail::DeserializeRoot(detail::kTypeInfo<T>, &root, bytes, options, true);
  return root;
}

// Reads the first of several streams written back to back; consumed tells where the next begins.
template <detail::Root T>
T DeserializeFirst(std::span<const std::uint8_t> bytes, std::size_t& consumed, const ReadOptions& options = {}) {
  T root{};
  consumed = detail::DeserializeRoot(detail::kTypeInfo<T>, &root, bytes, options, false);
  return root;
}

}  // namespace vornix::nrbf
