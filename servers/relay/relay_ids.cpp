// SPDX-License-Identifier: MIT
#include "servers/relay/relay_ids.h"

#include <random>

namespace relay {

namespace {

constexpr char kAlphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";  // 32 letters and digits, 5 bits each
constexpr std::uint64_t kMask = (std::uint64_t{1} << 50) - 1;

// A bijection of [0, 2^50): odd multipliers and right xor-shifts can both be undone.
std::uint64_t Permute(std::uint64_t x, std::uint64_t key) {
  x = (x ^ key) & kMask;
  x = (x * 0x9E3779B97F4A7C15ull) & kMask;
  x ^= x >> 23;
  x = (x * 0xBF58476D1CE4E5B9ull) & kMask;
  x ^= x >> 29;
  return x;
}

}  // namespace

IdSource::IdSource(std::uint64_t seed) : key_(seed & kMask) {}

std::string IdSource::Next() {
  std::uint64_t x = Permute(counter_.fetch_add(1) & kMask, key_);
  std::string id(kLength, 'a');
  for (std::size_t i = 0; i < kUniquePrefix; i++) id[i] = kAlphabet[(x >> (5 * i)) & 31];
  thread_local std::minstd_rand tail(std::random_device{}());
  for (std::size_t i = kUniquePrefix; i < kLength; i++) id[i] = kAlphabet[tail() & 31];
  return id;
}

}  // namespace relay
