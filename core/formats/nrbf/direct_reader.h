// SPDX-License-Identifier: MIT
#pragma once
// The two ways the reader binds a stream. Internal to the reader; tests call both to check
// that they agree.
//
// The direct reader decodes the stream once, front to back, straight into the records: it
// relies on the order the writer (and the runtime's BinaryFormatter) keeps, where an object
// written apart comes after the first field that refers to it, and later fields refer back to
// it. The graph reader parses the whole stream into a graph first and then binds from it, so
// it reads any order, and it is the one that says what is wrong with a stream.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/formats/nrbf/nrbf.h"

namespace vornix::nrbf::detail {

// Whether the root can be put back to its default after a direct read gave up half-way.
bool CanReadDirect(const TypeInfo& type);

// Reads one stream directly; returns the bytes it took. It throws FormatError, leaving root
// partly read (and free of cycles), on anything it does not read exactly as the graph reader
// would: every malformed stream, and well-formed ones of another order (a reference back to a
// list or an array, a list or array shared by two fields, an object whose fields are written
// in place where the writer refers to it, a chain of records longer than may nest).
std::size_t ReadDirect(const TypeInfo& type, void* root, std::span<const std::uint8_t> bytes, const ReadOptions& options);

// Reads one stream through the graph; with wholeInput, bytes after the stream are an error.
std::size_t ReadWithGraph(const TypeInfo& type, void* root, std::span<const std::uint8_t> bytes, const ReadOptions& options,
                          bool wholeInput);

}  // namespace vornix::nrbf::detail
