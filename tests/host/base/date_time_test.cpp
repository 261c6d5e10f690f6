// SPDX-License-Identifier: MIT
#include "host/base/date_time.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

using host::DateTime;
using host::DateTimeKind;
using host::TimeSpan;

// A tick is 100 ns, so a millisecond is 10,000 ticks. 0.0001 s is 0.1 ms and drops to 0, 0.0005 s
// is half a millisecond and goes up to 1, and 1/60 s becomes 17 ms.
TEST(TimeSpan, FromSecondsRoundsToWholeMilliseconds) {
  struct Case {
    double seconds;
    std::int64_t ticks;
  } cases[] = {{2.5, 25'000'000}, {0.0001, 0}, {0.0005, 10'000}, {-2.5, -25'000'000}, {1.0 / 60, 170'000}};
  for (auto c : cases) EXPECT_EQ(TimeSpan::FromSeconds(c.seconds).Ticks(), c.ticks) << c.seconds;
  EXPECT_EQ(TimeSpan::FromMilliseconds(12345.678).Ticks(), 123'460'000);
}

// The seven-digit fraction appears only when it is not zero, and the days only when there are
// some: 1,296,000,000,000 ticks are 36 hours, so "1.12:00:00".
TEST(TimeSpan, ConstantFormat) {
  EXPECT_EQ(TimeSpan(0).ToString(), "00:00:00");
  EXPECT_EQ(TimeSpan(25'000'000).ToString(), "00:00:02.5000000");
  EXPECT_EQ(TimeSpan(-1).ToString(), "-00:00:00.0000001");
  EXPECT_EQ(TimeSpan(1'296'000'000'000).ToString(), "1.12:00:00");
}

TEST(DateTime, CalendarRoundTripAndLimits) {
  DateTime d(2024, 2, 29, 23, 59, 58, 123, DateTimeKind::Utc);
  EXPECT_EQ(d.Year(), 2024);
  EXPECT_EQ(d.Month(), 2);
  EXPECT_EQ(d.Day(), 29);
  EXPECT_EQ(d.Hour(), 23);
  EXPECT_EQ(d.Millisecond(), 123);
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
  // The constructor stops at milliseconds, so the last 9,999 ticks of the final millisecond are
  // added to reach the limit.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9'999, DateTime::MaxTicks);
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
}

// The suffix decides the kind: Z gives Utc, an offset gives Local, and no suffix gives
// Unspecified.
TEST(DateTime, IsoFormsAndKinds) {
  auto u = DateTime::ParseIso("2024-03-05T09:05:07Z");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->Kind(), DateTimeKind::Utc);
  EXPECT_EQ(u->ToIsoString(), "2024-03-05T09:05:07Z");

  // Surrounding spaces are accepted, and seven fraction digits map one to one onto ticks.
  auto f = DateTime::ParseIso(" 2024-12-31T23:59:59.1234567 ");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(f->SubSecondTicks(), 1'234'567);

  auto o = DateTime::ParseIso("2024-03-15T10:30:45+03:00");
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Kind(), DateTimeKind::Local);
  // 10:30:45 at +03:00 is 07:30:45 in UTC, whatever zone the machine is in.
  EXPECT_EQ(o->ToUniversalTime().Ticks(), DateTime(2024, 3, 15, 7, 30, 45).Ticks());

  EXPECT_TRUE(DateTime::ParseIso("2024-03-15"));
  // In order: empty text, month 13, hour 25, missing seconds, a stray leading letter, a one-digit
  // offset hour, and a point without digits.
  for (const char* bad : {"", "2024-13-01T00:00:00", "2024-03-15T25:00:00", "2024-03-15T10:30", "x2024-03-15",
                          "2024-03-15T10:30:45+3:00", "2024-03-15T10:30:45."})
    EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
}

TEST(DateTime, RussianDefaultText) {
  // The default text leaves the hour unpadded, while HH in a format pads it to two digits.
  EXPECT_EQ(DateTime(2024, 3, 15, 9, 5, 7).ToString(), "15.03.2024 9:05:07");
  EXPECT_EQ(DateTime(2024, 3, 15, 9, 5, 7).Format("yyyy-MM-dd HH:mm:ss.fff"), "2024-03-15 09:05:07.000");
}

TEST(DateTime, NowIsLocalAndNearUtcNow) {
  auto local = DateTime::Now();
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  auto diff = local.ToUniversalTime() - DateTime::UtcNow();
  // The two clocks are read one after the other, so a small difference is allowed.
  EXPECT_LT(std::abs(diff.TotalSeconds()), 5.0);
}

namespace {

// The machine's time zone for one test.
class ScopedZone {
 public:
  // Copies the old value before changing it, because setenv may invalidate the pointer from
  // getenv. tzset makes the C library read the new zone. The variable belongs to the whole
  // process, so no other thread should use it meanwhile.
  explicit ScopedZone(const char* zone) {
    if (const char* tz = std::getenv("TZ")) old_ = tz;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was not set at all, so the destructor can remove the variable instead of setting
  // it to an empty text.
  std::optional<std::string> old_;
};

}  // namespace

TEST(DateTime, TheRepeatedHourIsMarkedOnItsFirstPass) {
  if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no time zone data";
  // Berlin leaves daylight time at 03:00 on 2024-10-27: the hour from 02:00 is lived twice.
  ScopedZone berlin("Europe/Berlin");
  // 00:30 UTC plus two hours of summer time and 01:30 UTC plus one hour of winter time both read
  // 02:30 in Berlin.
  DateTime firstUtc(2024, 10, 27, 0, 30, 0, 0, DateTimeKind::Utc), secondUtc(2024, 10, 27, 1, 30, 0, 0, DateTimeKind::Utc);
  auto first = firstUtc.ToLocalTime(), second = secondUtc.ToLocalTime();
  EXPECT_EQ(first.Ticks(), 638655930000000000);  // 02:30, the runtime's own value
  EXPECT_EQ(second.Ticks(), first.Ticks());
  EXPECT_TRUE(first.IsAmbiguousDaylightSavingTime());
  EXPECT_FALSE(second.IsAmbiguousDaylightSavingTime());
  // The ticks are equal, so only the mark tells the way back to the right UTC time.
  EXPECT_EQ(first.ToUniversalTime().Ticks(), firstUtc.Ticks());
  EXPECT_EQ(second.ToUniversalTime().Ticks(), secondUtc.Ticks());
  EXPECT_TRUE((first + TimeSpan::FromSeconds(1)).IsAmbiguousDaylightSavingTime());
  // Nothing else is marked: the hour before, the spring change, a time given as local.
  EXPECT_FALSE(DateTime(2024, 10, 26, 23, 30, 0, 0, DateTimeKind::Utc).ToLocalTime().IsAmbiguousDaylightSavingTime());
  // The clocks jump at 01:00 UTC that day, so 01:30 UTC is 03:30 local time, which occurs once.
  EXPECT_FALSE(DateTime(2024, 3, 31, 1, 30, 0, 0, DateTimeKind::Utc).ToLocalTime().IsAmbiguousDaylightSavingTime());
  EXPECT_FALSE(DateTime(2024, 10, 27, 2, 30, 0, 0, DateTimeKind::Local).IsAmbiguousDaylightSavingTime());
}
