// SPDX-License-Identifier: MIT
#pragma once
// The two random sources of the game.
#include <cstdint>
#include <random>

namespace host {

// The shared process-wide source. Seeding it (tests, the headless host) makes every
// draw from it repeatable.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  // An integer in the half-open range [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float Value();
};

// A private source, seeded from the clock when made. Each one stands alone: the shared
// source's seed does not reach it. Seeds mix in a process counter, so two sources made in the
// same clock tick still differ.
class PrivateRandom {
 public:
  PrivateRandom();
  explicit PrivateRandom(std::uint64_t seed) : engine_(seed) {}
  // From now on new sources take this seed instead of the clock (still mixed with the counter),
  // so a run that must draw the same pictures every time (sample screens) does.
  static void SeedFromNowOn(std::uint64_t seed);
  // An integer in [0, maxExclusive); 0 when maxExclusive is 0 or less.
  int Next(int maxExclusive);

 private:
  std::mt19937_64 engine_;
};

}  // namespace host
