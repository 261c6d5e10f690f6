// SPDX-License-Identifier: MIT
#include "host/base/guid.h"

#include <random>

namespace host {

// The first three fields are stored lowest byte first and the last eight bytes as given, so a =
// 0x00112233 is stored as 33 22 11 00.
Guid::Guid(std::uint32_t a, std::uint16_t b, std::uint16_t c, const std::array<std::uint8_t, 8>& dk) {
  for (int i = 0; i < 4; i++) bytes_[i] = static_cast<std::uint8_t>(a >> (8 * i));
  for (int i = 0; i < 2; i++) bytes_[4 + i] = static_cast<std::uint8_t>(b >> (8 * i));
  for (int i = 0; i < 2; i++) bytes_[6 + i] = static_cast<std::uint8_t>(c >> (8 * i));
  for (int i = 0; i < 8; i++) bytes_[8 + i] = dk[i];
}

std::uint32_t Guid::A() const {
  // The top byte is widened to unsigned before the shift; as a plain int, a value of 0x80 or more
  // would reach the sign bit.
  return bytes_[0] | (bytes_[1] << 8) | (bytes_[2] << 16) | (static_cast<std::uint32_t>(bytes_[3]) << 24);
}
std::uint16_t Guid::B() const { return static_cast<std::uint16_t>(bytes_[4] | (bytes_[5] << 8)); }
std::uint16_t Guid::C() const { return static_cast<std::uint16_t>(bytes_[6] | (bytes_[7] << 8)); }

Guid Guid::NewGuid() {
  // One engine per thread, seeded on that thread's first call, so no lock is needed.
  thread_local std::mt19937_64 engine{std::random_device{}()};
  std::array<std::uint8_t, 16> b;
  std::uint64_t x = engine(), y = engine();
  for (int i = 0; i < 8; i++) {
    b[i] = static_cast<std::uint8_t>(x >> (8 * i));
    b[8 + i] = static_cast<std::uint8_t>(y >> (8 * i));
  }
  // The third field is stored low byte first, so its leading digit sits in byte 7, not byte 6.
  b[7] = static_cast<std::uint8_t>((b[7] & 0x0F) | 0x40);  // version 4 (high nibble of c)
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Guid(b);
}

std::string Guid::ToString() const {
  static const char* hex = "0123456789abcdef";
  std::string s;
  s.reserve(36);
  auto put = [&](std::uint64_t v, int nibbles) {
    for (int i = nibbles - 1; i >= 0; i--) s += hex[(v >> (4 * i)) & 0xF];
  };
  // The first three groups are printed as numbers, which undoes the stored byte order: 33 22 11 00
  // prints as 00112233. The remaining bytes are printed in the order they are stored.
  put(A(), 8);
  s += '-';
  put(B(), 4);
  s += '-';
  put(C(), 4);
  s += '-';
  put(bytes_[8], 2);
  put(bytes_[9], 2);
  s += '-';
  for (int i = 10; i < 16; i++) put(bytes_[i], 2);
  return s;
}

std::optional<Guid> Guid::Parse(std::string_view t) {
  // Braces are accepted only as a pair around the full 36 characters.
  if (t.size() == 38 && t.front() == '{' && t.back() == '}') t = t.substr(1, 36);
  if (t.size() != 36 || t[8] != '-' || t[13] != '-' || t[18] != '-' || t[23] != '-') return std::nullopt;
  auto nib = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::uint64_t v[5] = {};
  // Where each group starts in the text and how many digits it has; the gaps between them are the
  // four dashes checked above. A dash anywhere else fails as a digit.
  const int starts[5] = {0, 9, 14, 19, 24}, lens[5] = {8, 4, 4, 4, 12};
  for (int g = 0; g < 5; g++) {
    for (int i = 0; i < lens[g]; i++) {
      int n = nib(t[starts[g] + i]);
      if (n < 0) return std::nullopt;
      // The last group has 12 digits, or 48 bits, hence the 64-bit values.
      v[g] = (v[g] << 4) | static_cast<std::uint64_t>(n);
    }
  }
  std::array<std::uint8_t, 8> dk;
  dk[0] = static_cast<std::uint8_t>(v[3] >> 8);
  dk[1] = static_cast<std::uint8_t>(v[3]);
  // Highest byte first, matching the order ToString prints, so parsing its output gives back an
  // equal value.
  for (int i = 0; i < 6; i++) dk[2 + i] = static_cast<std::uint8_t>(v[4] >> (8 * (5 - i)));
  return Guid(static_cast<std::uint32_t>(v[0]), static_cast<std::uint16_t>(v[1]), static_cast<std::uint16_t>(v[2]), dk);
}

}  // namespace host
