// SPDX-License-Identifier: MIT
#pragma once
// A race-shaped message of any size: one record whose string member makes up the length.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/nrbf/nrbf.h"

namespace relay_test {

struct Blob {
  static constexpr std::string_view kTypeName = "Vornix.Test.Blob";
  std::string text;
  template <class V>
  void Visit(V& v) {
    v("text", text);
  }
};

// Behind the state message's command byte; text of `size` copies of `fill`.
inline std::vector<std::uint8_t> BlobMessage(std::size_t size, char fill = 'x') {
  std::vector<std::uint8_t> b = vornix::nrbf::Serialize(Blob{std::string(size, fill)});
  b.insert(b.begin(), 11);
  return b;
}

}  // namespace relay_test
