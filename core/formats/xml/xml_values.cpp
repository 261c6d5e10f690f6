// SPDX-License-Identifier: MIT
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/formats/xml/xml_node.h"

namespace vornix::xml {
namespace {

// Converts field values to and from the text they have inside an element. The AppendValue
// overloads add to the end of the caller's string, while the ParseValue overloads return false for
// bad text and assign out only after the whole text has been accepted, so a failed read leaves the
// old value in place. Integers and floating-point numbers go through shared templates over
// std::to_chars and std::from_chars, which ignore the locale. Date-times and GUIDs are left to
// their host types, and time spans are computed here in ticks.
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsXmlSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsXmlSpace(t.back())) t.remove_suffix(1);
  return t;
}

template <class I>
void AppendInt(std::string& out, I v) {
  // The longest 64-bit value takes 20 characters, so to_chars cannot run out of room and its error
  // code needs no check.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

template <class I>
bool ParseInt(std::string_view text, I& out) {
  std::string_view t = Trim(text);
  // from_chars takes a leading "-" but no "+", so the plus is removed by hand. Without the inner
  // test "+-5" would then read as -5.
  if (!t.empty() && t.front() == '+') {
    t.remove_prefix(1);
    if (!t.empty() && t.front() == '-') return false;
  }
  if (t.empty()) return false;
  I v{};
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The number must fill the whole text and fit the type: "12a" stops early, 300 is out of range
  // for a std::uint8_t, and "-1" does not match an unsigned type.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  out = v;
  return true;
}

// XmlConvert's form: the shortest digits that read back, fixed notation for decimal exponents
// from -5 (exclusive) up to the type's precision, otherwise d.dddE+XX.
template <class F>
void AppendFloat(std::string& out, F v, int fixedBelow) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-INF" : "INF";
    return;
  }
  char buf[64];
  // Without a precision, to_chars gives the shortest digits that read back, with one digit before
  // the point. 1234.5 becomes "1.2345e+03", which is split below into the digits "12345" and the
  // exponent 3.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  auto e = s.find('e');
  int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
  std::string digits;
  for (char c : s.substr(0, e))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The sign goes out before the test for zero, so negative zero is written as "-0".
  if (negative) out += '-';
  if (digits == "0") {
    out += '0';
    return;
  }
  // Places the point by the exponent. Digits "123" with exponent -3 give "0.00123"; "15" with 3 is
  // padded to "1500"; "12345" with 3 is split into "1234.5".
  if (exponent > -5 && exponent < fixedBelow) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
      out += digits;
      out.append(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
      out.append(digits, 0, static_cast<std::size_t>(exponent) + 1);
      out += '.';
      out.append(digits, static_cast<std::size_t>(exponent) + 1);
    }
    return;
  }
  // Exponents outside the fixed range keep one digit before the point and at least two in the
  // exponent: a double of 1e15 becomes "1E+15", and 1.5e-7 becomes "1.5E-07".
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out.append(digits, 1);
  }
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  out += exp;
}

template <class F>
bool ParseFloat(std::string_view text, F& out) {
  std::string_view t = Trim(text);
  if (t == "INF") {
    out = std::numeric_limits<F>::infinity();
    return true;
  }
  if (t == "-INF") {
    out = -std::numeric_limits<F>::infinity();
    return true;
  }
  if (t == "NaN") {
    out = std::numeric_limits<F>::quiet_NaN();
    return true;
  }
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return false;
  // from_chars also takes "inf", "nan" and hexadecimal forms, which XmlConvert does not.
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return false;
  F v{};
  auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (r.ptr != t.data() + t.size()) return false;
  // On a range error from_chars still moves ptr past the number but leaves v unchanged, so v has
  // to be set here.
  if (r.ec == std::errc::result_out_of_range) {
    // Too small to represent reads as zero, as XmlConvert does; too large is an error.
    auto e = t.find_first_of("eE");
    // The exponent's sign tells the two cases apart: "1e-999" reads as 0 and "-1e-999" as -0,
    // while "1e999" is refused.
    if (e == std::string_view::npos || e + 1 >= t.size() || t[e + 1] != '-') return false;
    v = t.front() == '-' ? -F(0) : F(0);
  } else if (r.ec != std::errc()) {
    return false;
  }
  out = v;
  return true;
}

}  // namespace

void AppendValue(std::string& out, bool v) { out += v ? "true" : "false"; }
void AppendValue(std::string& out, std::int8_t v) { AppendInt(out, static_cast<int>(v)); }
void AppendValue(std::string& out, std::uint8_t v) { AppendInt(out, static_cast<unsigned>(v)); }
void AppendValue(std::string& out, std::int16_t v) { AppendInt(out, v); }
void AppendValue(std::string& out, std::uint16_t v) { AppendInt(out, v); }
void AppendValue(std::string& out, std::int32_t v) { AppendInt(out, v); }
void AppendValue(std::string& out, std::uint32_t v) { AppendInt(out, v); }
void AppendValue(std::string& out, std::int64_t v) { AppendInt(out, v); }
void AppendValue(std::string& out, std::uint64_t v) { AppendInt(out, v); }
// The limit is the first exponent written with E: a float of 1e6 is "1000000", but 1e7 is "1E+07".
void AppendValue(std::string& out, float v) { AppendFloat(out, v, 7); }
void AppendValue(std::string& out, double v) { AppendFloat(out, v, 15); }
void AppendValue(std::string& out, char16_t v) { AppendInt(out, static_cast<unsigned>(v)); }
void AppendValue(std::string& out, const host::DateTime& v) { out += v.ToXmlSchemaString(); }
void AppendValue(std::string& out, const host::Guid& v) { out += v.ToString(); }

// XmlConvert's duration: [-]P[nD][T[nH][nM][n[.fffffff]S]], "PT0S" for zero.
void AppendValue(std::string& out, host::TimeSpan v) {
  std::int64_t ticks = v.Ticks();
  // Negating in unsigned arithmetic also works for the smallest std::int64_t, whose magnitude does
  // not fit the signed type.
  std::uint64_t t = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  if (ticks < 0) out += '-';
  out += 'P';
  const auto perDay = static_cast<std::uint64_t>(host::TimeSpan::TicksPerDay);
  const auto perHour = static_cast<std::uint64_t>(host::TimeSpan::TicksPerHour);
  const auto perMinute = static_cast<std::uint64_t>(host::TimeSpan::TicksPerMinute);
  const auto perSecond = static_cast<std::uint64_t>(host::TimeSpan::TicksPerSecond);
  // Days take the whole count and the smaller units only their remainder, so 26 hours become
  // "P1DT2H".
  std::uint64_t days = t / perDay, hours = t / perHour % 24, minutes = t / perMinute % 60,
                seconds = t / perSecond % 60, fraction = t % perSecond;
  if (days) {
    AppendInt(out, days);
    out += 'D';
  }
  // The "T" may stand only before a time part, so a span of whole days ends after "D".
  if (hours || minutes || seconds || fraction) {
    out += 'T';
    if (hours) {
      AppendInt(out, hours);
      out += 'H';
    }
    if (minutes) {
      AppendInt(out, minutes);
      out += 'M';
    }
    if (seconds || fraction) {
      AppendInt(out, seconds);
      if (fraction) {
        char buf[16];
        // Padding to seven digits keeps leading zeros in place: a fraction of 500000 gives
        // ".0500000", trimmed to ".05". The fraction is not zero here, so the trimming stops at a
        // digit.
        int n = std::snprintf(buf, sizeof buf, ".%07llu", static_cast<unsigned long long>(fraction));
        while (buf[n - 1] == '0') buf[--n] = '\0';
        out += buf;
      }
      out += 'S';
    }
  } else if (!days) {
    out += "T0S";
  }
}

bool ParseValue(std::string_view text, bool& out) {
  std::string_view t = Trim(text);
  if (t == "true" || t == "1") {
    out = true;
  } else if (t == "false" || t == "0") {
    out = false;
  } else {
    return false;
  }
  return true;
}

bool ParseValue(std::string_view text, std::int8_t& out) { return ParseInt(text, out); }
bool ParseValue(std::string_view text, std::uint8_t& out) { return ParseInt(text, out); }
bool ParseValue(std::string_view text, std::int16_t& out) { return ParseInt(text, out); }
bool ParseValue(std::string_view text, std::uint16_t& out) { return ParseInt(text, out); }
bool ParseValue(std::string_view text, std::int32_t& out) { return ParseInt(text, out); }
bool ParseValue(std::string_view text, std::uint32_t& out) { return ParseInt(text, out); }
bool ParseValue(std::string_view text, std::int64_t& out) { return ParseInt(text, out); }
bool ParseValue(std::string_view text, std::uint64_t& out) { return ParseInt(text, out); }
bool ParseValue(std::string_view text, float& out) { return ParseFloat(text, out); }
bool ParseValue(std::string_view text, double& out) { return ParseFloat(text, out); }

bool ParseValue(std::string_view text, char16_t& out) {
  // Reading through std::uint16_t limits the code to 0 through 65535.
  std::uint16_t v;
  if (!ParseInt(text, v)) return false;
  out = static_cast<char16_t>(v);
  return true;
}

bool ParseValue(std::string_view text, host::DateTime& out) {
  // Unlike the other overloads, this one passes the text on untrimmed.
  auto v = host::DateTime::ParseIso(text);
  if (!v) return false;
  out = *v;
  return true;
}

bool ParseValue(std::string_view text, host::Guid& out) {
  auto v = host::Guid::Parse(Trim(text));
  if (!v) return false;
  out = *v;
  return true;
}

// Years count 365 days and months 30, as XmlConvert converts a duration to a time span.
bool ParseValue(std::string_view text, host::TimeSpan& out) {
  std::string_view t = Trim(text);
  bool negative = false;
  if (!t.empty() && t.front() == '-') {
    negative = true;
    t.remove_prefix(1);
  }
  if (t.empty() || t.front() != 'P') return false;
  t.remove_prefix(1);
  // A negative span reaches one tick further than a positive one.
  const std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
  std::uint64_t total = 0;
  bool inTime = false, any = false, timeAny = false;
  const std::string_view dateUnits = "YMD", timeUnits = "HMS";
  std::size_t nextUnit = 0;  // units must come in order
  // Each turn takes either the "T" or one number with its unit letter. "P1DT2H" adds one day,
  // switches to the time units, then adds two hours.
  while (!t.empty()) {
    if (t.front() == 'T') {
      if (inTime) return false;
      inTime = true;
      nextUnit = 0;
      t.remove_prefix(1);
      continue;
    }
    std::size_t n = 0;
    std::uint64_t value = 0;
    while (n < t.size() && t[n] >= '0' && t[n] <= '9') {
      // Keeps the multiplication by ten from wrapping. A value that still ends up slightly above
      // kMax is caught by the range check further down.
      if (value > kMax / 10) return false;
      value = value * 10 + static_cast<std::uint64_t>(t[n] - '0');
      n++;
    }
    if (n == 0) return false;
    std::uint64_t fractionTicks = 0;
    if (n < t.size() && t[n] == '.') {
      if (!inTime) return false;
      n++;
      std::uint64_t scale = static_cast<std::uint64_t>(host::TimeSpan::TicksPerSecond);
      std::size_t digits = 0;
      while (n < t.size() && t[n] >= '0' && t[n] <= '9') {
        // The first digit counts tenths of a second, the next hundredths. Once scale reaches 0,
        // further digits are accepted but add nothing, so the fraction is cut off, not rounded.
        scale /= 10;
        fractionTicks += static_cast<std::uint64_t>(t[n] - '0') * scale;
        n++;
        digits++;
      }
      if (digits == 0 || n >= t.size() || t[n] != 'S') return false;
    }
    if (n >= t.size()) return false;
    std::string_view units = inTime ? timeUnits : dateUnits;
    // Searching from nextUnit refuses a repeated unit or one out of order, such as "PT5M1H". The
    // "M" means months or minutes depending on which list is searched.
    auto unit = units.find(t[n], nextUnit);
    if (unit == std::string_view::npos) return false;
    nextUnit = unit + 1;
    std::uint64_t perUnit;
    if (!inTime) {
      // "P1Y2M" therefore comes to 365 + 60 = 425 days.
      perUnit = static_cast<std::uint64_t>(host::TimeSpan::TicksPerDay) * (unit == 0 ? 365 : unit == 1 ? 30 : 1);
    } else {
      perUnit = static_cast<std::uint64_t>(unit == 0   ? host::TimeSpan::TicksPerHour
                                           : unit == 1 ? host::TimeSpan::TicksPerMinute
                                                       : host::TimeSpan::TicksPerSecond);
    }
    // Dividing the remaining room avoids a product that could overflow. total never exceeds kMax,
    // so the subtraction cannot wrap either.
    if (value > (kMax - total) / perUnit) return false;
    total += value * perUnit;
    if (fractionTicks > kMax - total) return false;
    total += fractionTicks;
    any = true;
    if (inTime) timeAny = true;
    t.remove_prefix(n + 1);
  }
  // Refuses "P" with nothing after it and a "T" without a time unit, as in "P1DT".
  if (!any || (inTime && !timeAny)) return false;
  out = host::TimeSpan(static_cast<std::int64_t>(negative ? 0 - total : total));
  return true;
}

}  // namespace vornix::xml
