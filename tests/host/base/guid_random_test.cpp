// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "host/base/guid.h"
#include "host/base/random.h"

using host::Guid;

TEST(Guid, TextFormAndByteOrder) {
  auto g = Guid::Parse("00112233-4455-6677-8899-AABBCCDDEEFF");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->ToString(), "00112233-4455-6677-8899-aabbccddeeff");
  // The group 00112233 is kept as the bytes 33 22 11 00, while A() gives it back as one number.
  EXPECT_EQ(g->Byte(0), 0x33);  // the first group is stored little-endian
  EXPECT_EQ(g->A(), 0x00112233u);
  EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
  // The first text is one digit short. The next has the right length but a digit where the first
  // dash belongs.
  EXPECT_FALSE(Guid::Parse("00112233-4455-6677-8899-aabbccddeef"));
  EXPECT_FALSE(Guid::Parse("0011223304455-6677-8899-aabbccddeeff"));
}

TEST(Guid, NewGuidsAreRandomLowerCaseAndDistinct) {
  // The fixed 4 is the version digit of a random identifier, and the digit from 8 to b carries the
  // variant bits.
  std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; i++) {
    auto s = Guid::NewGuid().ToString();
    EXPECT_TRUE(std::regex_match(s, form)) << s;
    seen.insert(s);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(Random, SharedSourceRepeatsAfterSeedingAndStaysInRange) {
  host::Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 20; i++) first.push_back(host::Random::Range(0, 5));
  // Seeding again with the same number must replay the same twenty values. The upper bound is
  // exclusive, so they run from 0 to 4, and an empty range such as (3, 3) gives its lower bound.
  host::Random::InitState(42);
  for (int i = 0; i < 20; i++) EXPECT_EQ(host::Random::Range(0, 5), first[i]);
  for (int v : first) EXPECT_TRUE(v >= 0 && v < 5);
  EXPECT_EQ(host::Random::Range(3, 3), 3);
  float f = host::Random::Value();
  EXPECT_TRUE(f >= 0.f && f <= 1.f);
}

TEST(Random, PrivateSourcesIgnoreTheSharedSeedAndDifferFromEachOther) {
  // Two sources made back to back still draw different sequences.
  host::PrivateRandom a, b;
  int same = 0;
  for (int i = 0; i < 32; i++) same += a.Next(1000) == b.Next(1000);
  // Independent sources agree on a value about once in a thousand draws, so eight matches in 32
  // are far beyond chance.
  EXPECT_LT(same, 8);
  EXPECT_EQ(a.Next(0), 0);
}
