// SPDX-License-Identifier: MIT
#include "core/content/tools.h"

#include <cmath>
#include <cstdio>

#include "host/base/log.h"
#include "host/base/text.h"

namespace vornix {

// Builds index lists, joins strings and turns numbers into short display text. RandomShuffledInt
// starts from the list IntRange makes and draws from it until it is used up. ToHumanizedSize
// scales a byte count and leaves the digits to FormatUpToTwoDecimals, which rounds on decimal text
// rather than on the binary value. No state passes from one call to the next.
std::vector<int> Tools::IntRange(int count) {
  std::vector<int> result;
  if (count < 0) {
    host::Log::Error("Tools.IntRange: Specified argument was out of the range of valid values. Parameter name: count");
    return result;
  }
  result.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; i++) result.push_back(i);
  return result;
}

std::vector<int> Tools::RandomShuffledInt(int count) {
  std::vector<int> result;
  if (count <= 0) return result;
  auto working = IntRange(count);
  host::PrivateRandom random;
  result.reserve(working.size());
  // Each number drawn is erased, so later draws pick from what is left and none can repeat.
  for (int k = 0; k < count; k++) {
    int i = random.Next(static_cast<int>(working.size()));
    result.push_back(working[static_cast<std::size_t>(i)]);
    working.erase(working.begin() + i);
  }
  return result;
}

std::string Tools::JoinStr(const std::vector<std::string>& first, std::string_view separator) {
  return host::text::Join(first, separator);
}

std::string Tools::JoinStr(const std::vector<char16_t>& first, std::string_view separator) {
  std::string result;
  for (std::size_t i = 0; i < first.size(); i++) {
    if (i) result += separator;
    result += host::text::ToUtf8(first[i]);
  }
  return result;
}

std::string Tools::RemoveShashes(std::string_view text) { return host::text::ReplaceAll(text, "\\", ""); }

std::string FormatUpToTwoDecimals(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Cut to 15 significant digits first, then round the decimal digits half away from zero.
  char buf[64];
  // The binary double for 1.005 lies just below it, but 15 digits give 1.00500000000000e+00, so
  // the third decimal is a 5 and the result is 1.01.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  std::string mantissa;
  int exponent = 0;
  {
    std::string s(buf);
    auto e = s.find('e');
    exponent = std::stoi(s.substr(e + 1));
    for (std::size_t i = 0; i < e; i++)
      if (s[i] != '.') mantissa += s[i];
  }
  // digits d0 d1 ... with the decimal point after position exponent+1
  int pointPos = exponent + 1;
  std::string intPart, fracPart;
  // Values below 1 need zeros after the point: 0.05 has exponent -2, so pointPos is -1 and one
  // zero goes before the 5.
  if (pointPos <= 0) {
    intPart = "0";
    fracPart = std::string(static_cast<std::size_t>(-pointPos), '0') + mantissa;
  } else if (pointPos >= static_cast<int>(mantissa.size())) {
    intPart = mantissa + std::string(static_cast<std::size_t>(pointPos) - mantissa.size(), '0');
  } else {
    intPart = mantissa.substr(0, static_cast<std::size_t>(pointPos));
    fracPart = mantissa.substr(static_cast<std::size_t>(pointPos));
  }
  // The third decimal alone decides the rounding, and it must be read before the resize drops it.
  bool roundUp = fracPart.size() > 2 && fracPart[2] >= '5';
  if (fracPart.size() > 2) fracPart.resize(2);
  std::string digits = intPart + fracPart;
  if (roundUp) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0) {
      if (digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i)] = '0';
        i--;
      } else {
        digits[static_cast<std::size_t>(i)]++;
        break;
      }
    }
    // The carry ran past the first digit: 999.999 turns 99999 into 00000, then 100000. Lengthening
    // intPart moves the split to 1000 and 00, which prints as 1000.
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      intPart.insert(intPart.begin(), '0');  // one more integer digit
    }
  }
  std::size_t intLen = intPart.size();
  std::string outInt = digits.substr(0, intLen);
  std::string outFrac = digits.substr(intLen);
  while (!outFrac.empty() && outFrac.back() == '0') outFrac.pop_back();
  auto nz = outInt.find_first_not_of('0');
  outInt = nz == std::string::npos ? "0" : outInt.substr(nz);
  std::string out = outInt;
  if (!outFrac.empty()) out += "." + outFrac;
  // A value that rounds to zero prints without a sign.
  if (value < 0 && out != "0") out = "-" + out;
  return out;
}

std::string FileSizeExtension::ToHumanizedSize(long long size) {
  static const char* units[] = {"B", "KB", "MB", "GB", "TB"};
  double x = static_cast<double>(size);
  int i = 0;
  // The unit is chosen before rounding, so 1048575 bytes print as 1024 KB. The limit on i keeps
  // larger sizes in TB, and negative sizes stay in B.
  while (x >= 1024 && i < 4) {
    i++;
    x /= 1024;
  }
  return FormatUpToTwoDecimals(x) + " " + units[i];
}

}  // namespace vornix
