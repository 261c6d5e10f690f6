// SPDX-License-Identifier: MIT
#pragma once
// Player ids: 12 characters from an alphabet without '|', ',' and 0x26. The first 10 come from a
// counter put through a permutation of 50 bits, so no two ids of one run share them; the last
// two are random.
#include <atomic>
#include <cstdint>
#include <string>

namespace relay {

class IdSource {
 public:
  static constexpr std::size_t kLength = 12;
  static constexpr std::size_t kUniquePrefix = 10;

  explicit IdSource(std::uint64_t seed);
  // Any thread.
  std::string Next();

 private:
  std::atomic<std::uint64_t> counter_{0};
  std::uint64_t key_;
};

}  // namespace relay
