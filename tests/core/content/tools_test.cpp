// SPDX-License-Identifier: MIT
#include "core/content/tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "host/base/log.h"

using vornix::FileSizeExtension;
namespace Tools = vornix::Tools;

TEST(Tools, IntRangeLogsOnlyForNegativeCounts) {
  host::LogCapture log;
  EXPECT_EQ(Tools::IntRange(3), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(Tools::IntRange(0).empty());
  EXPECT_EQ(log.Count(host::LogLevel::Error), 0u);
  EXPECT_TRUE(Tools::IntRange(-3).empty());
  EXPECT_EQ(log.Count(host::LogLevel::Error), 1u);
}

TEST(Tools, RandomShuffledIntIsAPermutation) {
  for (int n : {0, 1, 2, 17}) {
    auto p = Tools::RandomShuffledInt(n);
    std::sort(p.begin(), p.end());
    EXPECT_EQ(p, Tools::IntRange(n));
  }
  EXPECT_TRUE(Tools::RandomShuffledInt(-1).empty());
}

TEST(Tools, ShuffleListEmptiesItsInputAndFollowsTheSharedSeed) {
  std::vector<int> input{1, 2, 3, 4, 5};
  host::Random::InitState(7);
  auto first = Tools::ShuffleList(input);
  EXPECT_TRUE(input.empty());
  auto sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));

  std::vector<int> again{1, 2, 3, 4, 5};
  host::Random::InitState(7);
  EXPECT_EQ(Tools::Shuffle(again), first);
}

TEST(Tools, TakeRandomRangeTakesPositionsNotValues) {
  const std::vector<char> three{'a', 'b', 'c'};
  auto all = Tools::TakeRandomRange(three, 10);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, three);
  EXPECT_TRUE(Tools::TakeRandomRange(three, 0).empty());
  EXPECT_TRUE(Tools::TakeRandomRange(three, -1).empty());
  EXPECT_EQ(three, (std::vector<char>{'a', 'b', 'c'}));

  // The same element at two positions may come back twice.
  const std::vector<std::string> twice{"x", "x"};
  EXPECT_EQ(Tools::TakeRandomRange(twice, 2), twice);

  // Shared records come back as the same objects.
  auto p = std::make_shared<int>(5);
  EXPECT_EQ(Tools::TakeRandomRange(std::vector{p}, 1)[0], p);
}

TEST(Tools, TakeRandomRangeIgnoresTheSharedSeed) {
  auto input = Tools::IntRange(30);
  int same = 0;
  for (int i = 0; i < 5; i++) {
    host::Random::InitState(1);
    auto a = Tools::TakeRandomRange(input, 30);
    host::Random::InitState(1);
    same += a == Tools::TakeRandomRange(input, 30);
  }
  EXPECT_LT(same, 2);
}

TEST(Tools, TakeRandomOfEmptyRaises) {
  EXPECT_THROW(Tools::TakeRandom(std::vector<int>{}), std::invalid_argument);
  EXPECT_EQ(Tools::TakeRandom(std::vector<int>{9}), 9);
}

TEST(Tools, SetOperationsAndJoins) {
  EXPECT_EQ(Tools::Except(std::vector<char>{'a', 'a', 'b', 'c'}, 'b'), (std::vector<char>{'a', 'c'}));
  EXPECT_EQ(Tools::UniqueItems(std::vector<char>{'b', 'a', 'b'}), (std::vector<char>{'b', 'a'}));
  auto caseless = [](const std::string& x, const std::string& y) { return x.size() == y.size() && x[0] == y[0]; };
  EXPECT_EQ(Tools::UniqueItems(std::vector<std::string>{"ab", "ax", "b"}, caseless), (std::vector<std::string>{"ab", "b"}));
  std::vector<char> ab{'a', 'b'};
  EXPECT_EQ(Tools::Push(ab, 'c'), (std::vector<char>{'a', 'b', 'c'}));
  EXPECT_EQ(ab.size(), 2u);
  EXPECT_EQ(Tools::JoinStr(std::vector<char16_t>{u'x', u'y', u'z'}, ""), "xyz");
  EXPECT_EQ(Tools::JoinStr(std::vector<char16_t>{u'Ж', u'Ё'}, "-"), "Ж-Ё");
  EXPECT_EQ(Tools::JoinStr(std::vector<std::string>{"1", "2"}, ", "), "1, 2");
}

TEST(Tools, RemoveShashesRemovesOnlyBackslashes) {
  EXPECT_EQ(Tools::RemoveShashes("a\\\"b"), "a\"b");
  EXPECT_EQ(Tools::RemoveShashes("без слэшей"), "без слэшей");
}

TEST(FileSizeExtension, HumanizedSizes) {
  const long long K = 1024;
  struct Case {
    long long size;
    const char* text;
  } cases[] = {
      {0, "0 B"},          {1023, "1023 B"},           {1024, "1 KB"},          {1536, "1.5 KB"},
      {K * K - 1, "1024 KB"}, {K * K * K * K * K, "1024 TB"}, {-5000, "-5000 B"}, {1'500'000, "1.43 MB"},
      {K * K * 5 / 2, "2.5 MB"},
  };
  for (auto c : cases) EXPECT_EQ(FileSizeExtension::ToHumanizedSize(c.size), c.text) << c.size;
}

TEST(FileSizeExtension, NumberFormRoundsDecimalDigitsHalfAwayFromZero) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {{1.005, "1.01"}, {2.675, "2.68"},   {0.125, "0.13"},       {0.004, "0"},     {-0.001, "0"},
               {1.995, "2"},    {99.999, "100"},   {1234567.891, "1234567.89"}, {-1.5, "-1.5"}, {1023.995, "1024"},
               {0.30000000000000004, "0.3"}, {1.2345678901234568E+17, "123456789012346000"}};
  for (auto c : cases) EXPECT_EQ(vornix::FormatUpToTwoDecimals(c.x), c.text) << c.x;
}
