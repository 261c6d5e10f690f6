// SPDX-License-Identifier: MIT
#pragma once
// Date-times and time spans that keep 100-nanosecond ticks, as the game's stored records do.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}

  static constexpr TimeSpan Zero() { return TimeSpan(0); }
  static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
  // Both round to whole milliseconds, halves away from zero, like the runtime the
  // stored records come from (FromSeconds(2.5) is exactly 25,000,000 ticks).
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);

  constexpr std::int64_t Ticks() const { return ticks_; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }

  // Components of the span (sign kept on each, as the runtime does).
  int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
  int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
  int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
  int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

  // The constant ("c") form: [-][d.]hh:mm:ss[.fffffff]
  std::string ToString() const;

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  TimeSpan& operator+=(TimeSpan o) {
    ticks_ += o.ticks_;
    return *this;
  }
  TimeSpan& operator-=(TimeSpan o) {
    ticks_ -= o.ticks_;
    return *this;
  }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  std::int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// Ticks count from 0001-01-01 00:00:00 of the proleptic Gregorian calendar.
class DateTime {
 public:
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;
  constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
  // A local time in the repeated hour after the clocks go back, as the first of its two
  // instants (still on daylight time); without the flag a local time there is the second.
  constexpr DateTime(std::int64_t ticks, DateTimeKind kind, bool ambiguousDaylight)
      : ticks_(ticks), kind_(kind), ambiguousDaylight_(ambiguousDaylight && kind == DateTimeKind::Local) {}
  // Throws std::out_of_range for a date or time outside the calendar.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime Now();
  static DateTime UtcNow();
  static constexpr DateTime MinValue() { return DateTime(); }
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  constexpr std::int64_t Ticks() const { return ticks_; }
  constexpr DateTimeKind Kind() const { return kind_; }
  // The first instant of a repeated local hour (see the constructor); kept through the binary
  // object files, as the runtime keeps it in its kind bits.
  constexpr bool IsAmbiguousDaylightSavingTime() const { return ambiguousDaylight_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
  // Ticks below the whole second (0 .. 9,999,999).
  int SubSecondTicks() const { return static_cast<int>(ticks_ % TimeSpan::TicksPerSecond); }

  // Conversions through the machine's time zone; a Utc value stays Utc under ToUniversalTime.
  // Now and ToLocalTime mark a time in the repeated hour that is still daylight time.
  DateTime ToLocalTime() const;
  DateTime ToUniversalTime() const;
  // Offset of local time from UTC at this instant (as a UTC value).
  static TimeSpan LocalOffsetAtUtc(std::int64_t utcTicks);

  // Custom format with the tokens yyyy MM M dd d HH H mm ss fff; anything else is copied.
  std::string Format(std::string_view pattern) const;
  // The game's Russian default: dd.MM.yyyy H:mm:ss
  std::string ToString() const;
  // XML Schema form: yyyy-MM-ddTHH:mm:ss[.fffffff][Z|+hh:mm]
  std::string ToIsoString() const;
  // The same with the fraction's trailing zeros dropped (yyyy-MM-ddTHH:mm:ss[.FFFFFFF]), the
  // form the platform's XML serializer writes.
  std::string ToXmlSchemaString() const;
  // Reads the XML Schema form. A "Z" gives a Utc value, an offset gives the Local value of that
  // instant, none gives Unspecified. Returns nothing for malformed text.
  static std::optional<DateTime> ParseIso(std::string_view text);

  DateTime operator+(TimeSpan span) const { return DateTime(ticks_ + span.Ticks(), kind_, ambiguousDaylight_); }
  DateTime operator-(TimeSpan span) const { return DateTime(ticks_ - span.Ticks(), kind_, ambiguousDaylight_); }
  TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
  // Comparison ignores the kind, as the runtime does.
  bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
  auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

 private:
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
  bool ambiguousDaylight_ = false;
};

}  // namespace host
