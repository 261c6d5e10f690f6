// SPDX-License-Identifier: MIT
#include "host/base/random.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace host {
namespace {

// Supplies pseudo-random numbers from two independent kinds of source. Random draws from one
// engine shared by the whole process and holds its mutex for each draw or reseed. A PrivateRandom
// owns its engine and takes no lock, so one object must not be used by two threads at once.
struct Shared {
  std::mutex mutex;
  std::mt19937 engine{std::random_device{}()};
};

Shared& shared() {
  static Shared s;
  return s;
}

std::atomic<bool> privateSeedFixed{false};
std::atomic<std::uint64_t> privateSeed{0};

}  // namespace

void Random::InitState(std::uint32_t seed) {
  auto& s = shared();
  std::lock_guard lock(s.mutex);
  s.engine.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto& s = shared();
  std::lock_guard lock(s.mutex);
  // The distribution includes both ends, hence the - 1: Range(1, 7) draws 1 to 6.
  std::uniform_int_distribution<std::int64_t> d(minInclusive, static_cast<std::int64_t>(maxExclusive) - 1);
  return static_cast<int>(d(s.engine));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // Takes no lock here, because Value locks the same non-recursive mutex.
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
  auto& s = shared();
  std::lock_guard lock(s.mutex);
  // 24 bits of a float's mantissa over [0, 1], both ends reachable.
  return static_cast<float>(s.engine() >> 8) / static_cast<float>((1u << 24) - 1);
}

void PrivateRandom::SeedFromNowOn(std::uint64_t seed) {
  privateSeed = seed;
  // Set after the seed, so a constructor that sees the flag also sees the seed.
  privateSeedFixed = true;
}

PrivateRandom::PrivateRandom() {
  static std::atomic<std::uint64_t> counter{0};
  auto now = privateSeedFixed ? privateSeed.load()
                              : static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::seed_seq seq{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32),
                    static_cast<std::uint32_t>(counter.fetch_add(1, std::memory_order_relaxed))};
  engine_.seed(seq);
}

int PrivateRandom::Next(int maxExclusive) {
  if (maxExclusive <= 0) return 0;
  std::uniform_int_distribution<int> d(0, maxExclusive - 1);
  return d(engine_);
}

}  // namespace host
