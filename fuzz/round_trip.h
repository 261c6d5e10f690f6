// SPDX-License-Identifier: MIT
#pragma once
// The property every MS-NRBF fuzz target checks: an input either reads or is a FormatError, and
// what reads writes back to a stream that reads again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/formats/nrbf/nrbf.h"

namespace fuzz {

template <class T>
void CheckRoundTrip(std::span<const std::uint8_t> input, const vornix::nrbf::ReadOptions& options = {}) {
  T record;
  try {
    record = vornix::nrbf::Deserialize<T>(input, options);
  } catch (const vornix::formats::FormatError&) {
    return;
  }
  auto once = vornix::nrbf::Serialize(record);
  auto twice = vornix::nrbf::Serialize(vornix::nrbf::Deserialize<T>(once, options));
  if (once != twice) std::abort();
}

}  // namespace fuzz
