// SPDX-License-Identifier: MIT
#include "servers/common/server_log.h"

#include <gtest/gtest.h>

namespace {

using brainory::servers::LogLimiter;
using namespace std::chrono_literals;

TEST(LogLimiter, PassesAFewLinesOfAKindAndCountsTheRestOncePerWindow) {
  std::vector<std::string> written;
  LogLimiter::Clock::time_point now{};
  // The limiter reads its time from the variable `now`, so the test moves the clock by hand and
  // never sleeps. The limit is 3 lines of a kind in a 10 s window.
  LogLimiter limiter([&](host::LogLevel, std::string_view text) { written.emplace_back(text); }, 3, 10s,
                     [&] { return now; });
  for (int i = 0; i < 1000; i++) limiter.Log(host::LogLevel::Warning, "refused", "refused " + std::to_string(i));
  limiter.Log(host::LogLevel::Warning, "dropped", "dropped 1");  // another kind is not held back
  limiter.Log(host::LogLevel::Info, {}, "started");               // nor lines of no kind
  EXPECT_EQ(written, (std::vector<std::string>{"refused 0", "refused 1", "refused 2", "dropped 1", "started"}));

  now += 5s;
  limiter.Flush();
  EXPECT_EQ(written.size(), 5u) << "the window has not ended";
  // 5 s and 6 s make 11 s, past the window's end, so this Flush writes the summary: 1000 lines
  // less the 3 passed leaves 997. "dropped" had nothing held back and adds no line.
  now += 6s;
  limiter.Flush();
  ASSERT_EQ(written.size(), 6u);
  EXPECT_EQ(written.back(), "997 more lines of the kind \"refused\" held back in 10 s");
  // A new window passes its few lines again.
  limiter.Log(host::LogLevel::Warning, "refused", "refused again");
  EXPECT_EQ(written.back(), "refused again");
}

}  // namespace
