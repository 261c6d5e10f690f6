// SPDX-License-Identifier: MIT
#pragma once
// 128-bit identifiers in the byte order of the runtime the stored records come from.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class Guid {
 public:
  constexpr Guid() = default;
  // Bytes in stored order: a (4, little-endian), b (2, LE), c (2, LE), d..k.
  explicit constexpr Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}
  Guid(std::uint32_t a, std::uint16_t b, std::uint16_t c, const std::array<std::uint8_t, 8>& dk);

  static Guid NewGuid();
  static constexpr Guid Empty() { return Guid(); }
  // Accepts the 36-character hyphenated form (either case), optionally in braces.
  static std::optional<Guid> Parse(std::string_view text);

  std::uint32_t A() const;
  std::uint16_t B() const;
  std::uint16_t C() const;
  std::uint8_t Byte(int i) const { return bytes_[static_cast<std::size_t>(i)]; }
  const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }
  bool IsEmpty() const { return *this == Guid(); }

  // 36 characters, lower case, hyphenated: 00112233-4455-6677-8899-aabbccddeeff
  std::string ToString() const;

  auto operator<=>(const Guid&) const = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace host
