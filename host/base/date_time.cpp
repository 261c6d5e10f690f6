// SPDX-License-Identifier: MIT
#include "host/base/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace host {
namespace {

constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
// Entry m - 1 is the number of days before month m, and the difference of neighbouring entries is
// the length of a month. The 13th entry lets December work like the others.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

std::int64_t DateToTicks(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) throw std::out_of_range("date out of range");
  const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  // The month has to be checked before this line, since it indexes the table.
  if (day < 1 || day > days[month] - days[month - 1]) throw std::out_of_range("day out of range");
  std::int64_t y = year - 1;
  // Counts whole days since 0001-01-01: 365 for each full year gone by, plus their leap days, plus
  // the days of this year. For 1970-01-01, y is 1969 and n is 718685 + 492 - 19 + 4 = 719162,
  // which times TicksPerDay is kUnixEpochTicks.
  std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  return n * TimeSpan::TicksPerDay;
}

// 0 year, 1 day of year, 2 month, 3 day
int DatePart(std::int64_t ticks, int part) {
  int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
  // The day number is split into cycles of 400 years (146097 days), 100 years (36524), 4 years
  // (1461) and single years, each step keeping the remainder. Ticks must not be negative.
  int y400 = n / 146097;
  n -= y400 * 146097;
  int y100 = n / 36524;
  // The last day of a 400-year cycle is day 146096, and 146096 / 36524 is 4. That leap day belongs
  // to the fourth century, not to a fifth.
  if (y100 == 4) y100 = 3;
  n -= y100 * 36524;
  int y4 = n / 1461;
  n -= y4 * 1461;
  int y1 = n / 365;
  // The same for the last day of a 4-year cycle: 1460 / 365 is 4, but the day is 31 December of
  // the fourth year.
  if (y1 == 4) y1 = 3;
  if (part == 0) return y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  n -= y1 * 365;
  if (part == 1) return n + 1;
  // The fourth year of a cycle is a leap year unless it closes a century (y4 is 24), and then only
  // in the fourth century. So 1900, with y100 at 2, is not one, and 2000, with y100 at 3, is.
  bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
  const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
  // Dividing by 32 never overshoots, as no month is longer than 31 days, so the loop only has to
  // step forward. In a common year n = 59 starts at month 2, moves on to 3 because days[2] is 59,
  // and gives 1 March.
  int m = (n >> 5) + 1;
  while (n >= days[m]) m++;
  if (part == 2) return m;
  return n - days[m - 1] + 1;
}

std::int64_t UnixNowTicks() {
  using namespace std::chrono;
  auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  // One tick is 100 nanoseconds.
  return kUnixEpochTicks + since / 100;
}

void Append2(std::string& s, int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  s += buf;
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  // The cast below truncates toward zero, so adding half a unit away from zero first does the
  // rounding: 2.5 becomes 3 and -2.5 becomes -3.
  double millis = milliseconds + (milliseconds >= 0 ? 0.5 : -0.5);
  // Written as a negated comparison so that NaN throws too. The limit keeps the product with
  // 10,000 at about 9.2e18, inside 64 bits.
  if (!(std::fabs(millis) < 9.2e14)) throw std::overflow_error("TimeSpan overflow");
  return TimeSpan(static_cast<std::int64_t>(millis) * TicksPerMillisecond);
}

TimeSpan TimeSpan::FromSeconds(double seconds) { return FromMilliseconds(seconds * 1000.0); }

std::string TimeSpan::ToString() const {
  std::string s;
  // The lowest 64-bit value has no positive counterpart, so one is added before negating and given
  // back in unsigned arithmetic.
  std::uint64_t t = ticks_ < 0 ? static_cast<std::uint64_t>(-(ticks_ + 1)) + 1 : static_cast<std::uint64_t>(ticks_);
  if (ticks_ < 0) s += '-';
  std::uint64_t days = t / TicksPerDay;
  std::uint64_t rest = t % TicksPerDay;
  if (days) s += std::to_string(days) + ".";
  Append2(s, static_cast<int>(rest / TicksPerHour));
  s += ':';
  Append2(s, static_cast<int>(rest / TicksPerMinute % 60));
  s += ':';
  Append2(s, static_cast<int>(rest / TicksPerSecond % 60));
  // The fraction appears only when it is not zero, and then with all seven digits: -5 ticks print
  // as -00:00:00.0000005.
  if (auto frac = rest % TicksPerSecond) {
    char buf[16];
    std::snprintf(buf, sizeof buf, ".%07llu", static_cast<unsigned long long>(frac));
    s += buf;
  }
  return s;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
  // A leap second (second 60) is refused. A bad date throws the same exception type from
  // DateToTicks, which lets ParseIso catch both in one place.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    throw std::out_of_range("time out of range");
  ticks_ = DateToTicks(year, month, day) + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month must already be 1 to 12; it indexes the table unchecked.
int DateTime::DaysInMonth(int year, int month) {
  const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

int DateTime::Year() const { return DatePart(ticks_, 0); }
int DateTime::Month() const { return DatePart(ticks_, 2); }
int DateTime::Day() const { return DatePart(ticks_, 3); }

TimeSpan DateTime::LocalOffsetAtUtc(std::int64_t utcTicks) {
  // Whole seconds are enough here. The offset read back is in seconds east of UTC and includes
  // daylight time; if the system cannot convert the instant, the offset is taken as zero.
  std::time_t secs = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / TimeSpan::TicksPerSecond);
  std::tm local{};
  if (!localtime_r(&secs, &local)) return TimeSpan::Zero();
  return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

namespace {

// No clock change moves the clocks by more than this.
constexpr std::int64_t kLongestShift = 3 * TimeSpan::TicksPerHour;

// The local time of the instant, marked when the instant is the first of two that show it.
DateTime LocalOf(std::int64_t utc) {
  std::int64_t offset = DateTime::LocalOffsetAtUtc(utc).Ticks();
  // The clocks go back soon after when a later, smaller offset shows this very local time again.
  std::int64_t later = DateTime::LocalOffsetAtUtc(utc + kLongestShift).Ticks();
  // The time repeats only if the smaller offset is already in force once the difference has
  // passed. Say +2 h becomes +1 h at 01:00 UTC: 00:30 UTC shows 02:30, and an hour later 01:30 UTC
  // shows 02:30 again, so it is marked. 23:30 UTC is not, because 00:30 UTC is still on +2 h.
  bool repeated = later < offset && DateTime::LocalOffsetAtUtc(utc + (offset - later)).Ticks() == later;
  return DateTime(utc + offset, DateTimeKind::Local, repeated);
}

}  // namespace

DateTime DateTime::UtcNow() { return DateTime(UnixNowTicks(), DateTimeKind::Utc); }

DateTime DateTime::Now() { return LocalOf(UnixNowTicks()); }

DateTime DateTime::ToLocalTime() const {
  // An Unspecified value is taken as UTC here, whereas ToUniversalTime takes it as local.
  if (kind_ == DateTimeKind::Local) return *this;
  return LocalOf(ticks_);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  if (ambiguousDaylight_) {
    // The earlier of the instants that show this local time: the one with the larger offset.
    std::int64_t best = 0;
    bool found = false;
    std::int64_t around = ticks_ - LocalOffsetAtUtc(ticks_).Ticks();
    // Looking on both sides of the switch brings up the old offset as well as the new one.
    for (std::int64_t near : {around - kLongestShift, around, around + kLongestShift}) {
      std::int64_t offset = LocalOffsetAtUtc(near).Ticks();  // an offset in force about then
      std::int64_t utc = ticks_ - offset;
      // An offset counts only if it is really in force at the instant it leads to. With the switch
      // above, a marked 02:30 fits both 00:30 and 01:30 UTC, and the earlier is kept.
      if (LocalOffsetAtUtc(utc).Ticks() == offset && (!found || utc < best)) {
        best = utc;
        found = true;
      }
    }
    if (found) return DateTime(best, DateTimeKind::Utc);
  }
  // The offset is looked up at the approximate instant; exact except in the hour of a switch.
  std::int64_t guess = ticks_ - LocalOffsetAtUtc(ticks_).Ticks();
  return DateTime(ticks_ - LocalOffsetAtUtc(guess).Ticks(), DateTimeKind::Utc);
}

std::string DateTime::Format(std::string_view p) const {
  std::string s;
  auto count = [&](std::size_t i, char c) {
    std::size_t n = 0;
    while (i + n < p.size() && p[i + n] == c) n++;
    return n;
  };
  char buf[16];
  for (std::size_t i = 0; i < p.size();) {
    char c = p[i];
    // A run of one token letter is a single field and its length is the minimum width: H prints 7
    // as "7", HH as "07". Zero marks a character to copy as it is.
    std::size_t n = (c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's' || c == 'f') ? count(i, c) : 0;
    if (n == 0) {
      s += c;
      i++;
      continue;
    }
    int v = 0;
    switch (c) {
      case 'y': v = Year(); break;
      case 'M': v = Month(); break;
      case 'd': v = Day(); break;
      case 'H': v = Hour(); break;
      case 'm': v = Minute(); break;
      case 's': v = Second(); break;
      case 'f': {
        int digits = static_cast<int>(n > 7 ? 7 : n);
        int frac = SubSecondTicks();
        // Digits are cut off, not rounded: 1,239,999 ticks under fff print 123.
        for (int k = digits; k < 7; k++) frac /= 10;
        std::snprintf(buf, sizeof buf, "%0*d", digits, frac);
        s += buf;
        i += n;
        // Goes on to the next round of the for loop, past the shared number output below the
        // switch.
        continue;
      }
    }
    std::snprintf(buf, sizeof buf, "%0*d", static_cast<int>(n), v);
    s += buf;
    i += n;
  }
  return s;
}

std::string DateTime::ToString() const { return Format("dd.MM.yyyy H:mm:ss"); }

namespace {

std::string IsoText(const DateTime& dt, bool trimFraction) {
  std::string s = dt.Format("yyyy-MM-ddTHH:mm:ss");
  if (int frac = dt.SubSecondTicks()) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, ".%07d", frac);
    // 1,230,000 ticks shorten from .1230000 to .123. The fraction is not zero here, so a digit
    // always remains after the point.
    if (trimFraction)
      while (n > 1 && buf[n - 1] == '0') buf[--n] = '\0';
    s += buf;
  }
  if (dt.Kind() == DateTimeKind::Utc) {
    s += 'Z';
  } else if (dt.Kind() == DateTimeKind::Local) {
    // Going through ToUniversalTime makes the printed offset respect the mark for a repeated hour.
    std::int64_t off = dt.ToUniversalTime().Ticks() - dt.Ticks();  // UTC minus local
    std::int64_t minutes = -off / TimeSpan::TicksPerMinute;
    // The sign must be written before the value is made positive, since the hours and minutes are
    // printed without one.
    s += minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    Append2(s, static_cast<int>(minutes / 60));
    s += ':';
    Append2(s, static_cast<int>(minutes % 60));
  }
  return s;
}

}  // namespace

std::string DateTime::ToIsoString() const { return IsoText(*this, false); }
std::string DateTime::ToXmlSchemaString() const { return IsoText(*this, true); }

std::optional<DateTime> DateTime::ParseIso(std::string_view t) {
  // Leading and trailing white space is allowed, as in XML text content.
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
    t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
    t.remove_suffix(1);
  std::size_t i = 0;
  // Reads exactly n digits and moves on only on success.
  auto digits = [&](std::size_t n, int& out) {
    if (i + n > t.size()) return false;
    out = 0;
    for (std::size_t k = 0; k < n; k++) {
      char c = t[i + k];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    i += n;
    return true;
  };
  auto expect = [&](char c) {
    if (i < t.size() && t[i] == c) {
      i++;
      return true;
    }
    return false;
  };
  int y, mo, d, h = 0, mi = 0, s = 0;
  if (!digits(4, y) || !expect('-') || !digits(2, mo) || !expect('-') || !digits(2, d)) return std::nullopt;
  std::int64_t frac = 0;
  // The time part is optional; a date alone means midnight.
  if (i < t.size() && t[i] == 'T') {
    i++;
    if (!digits(2, h) || !expect(':') || !digits(2, mi) || !expect(':') || !digits(2, s)) return std::nullopt;
    if (expect('.')) {
      int n = 0;
      std::int64_t scale = TimeSpan::TicksPerSecond;
      while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        // Each digit is worth a tenth of the one before: .123 adds 1,000,000 + 200,000 + 30,000
        // ticks. After seven digits the scale is 0, so further digits are accepted but add
        // nothing.
        scale /= 10;
        frac += (t[i] - '0') * scale;
        i++;
        n++;
      }
      if (n == 0) return std::nullopt;
    }
  }
  DateTimeKind kind = DateTimeKind::Unspecified;
  std::int64_t offsetTicks = 0;
  bool hasOffset = false;
  if (expect('Z')) {
    kind = DateTimeKind::Utc;
  } else if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    int sign = t[i] == '-' ? -1 : 1;
    i++;
    int oh, om;
    if (!digits(2, oh) || !expect(':') || !digits(2, om) || oh > 14 || om > 59) return std::nullopt;
    offsetTicks = sign * (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute);
    hasOffset = true;
  }
  // Anything left over makes the whole text malformed.
  if (i != t.size()) return std::nullopt;
  try {
    DateTime base(y, mo, d, h, mi, s, 0, kind);
    // The constructor takes only milliseconds, so the fraction is added as ticks; below one
    // second, it cannot carry into the next.
    base.ticks_ += frac;
    if (hasOffset) {
      DateTime utc(base.ticks_ - offsetTicks, DateTimeKind::Utc);
      // The offset can push a valid date off the calendar: 0001-01-01T00:00:00+01:00 would be an
      // hour before tick 0.
      if (utc.ticks_ < 0 || utc.ticks_ > MaxTicks) return std::nullopt;
      return utc.ToLocalTime();
    }
    return base;
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

}  // namespace host
