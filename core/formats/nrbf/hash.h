// SPDX-License-Identifier: MIT
#pragma once
// The hash the writer's and the reader's tables share. Internal to the format.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vornix::nrbf::detail {

constexpr std::uint64_t MixBits(std::uint64_t h) {
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 29);
}

// Eight bytes at a time: texts are hashed for every string member written.
inline std::uint64_t HashBytes(std::string_view bytes) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ bytes.size();
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = MixBits(h ^ w);
  }
  if (n > 0) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = MixBits(h ^ w);
  }
  return h;
}

}  // namespace vornix::nrbf::detail
