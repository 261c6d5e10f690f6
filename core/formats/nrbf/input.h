// SPDX-License-Identifier: MIT
#pragma once
// The bounded cursor over a stream's bytes that both readers decode with, so that lengths,
// strings, chars and primitive values follow one set of rules. Every read checks the bytes
// left first and throws FormatError past the end. Internal to the reader.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "core/formats/nrbf/wire.h"

namespace vornix::nrbf::detail {

[[noreturn]] void Fail(const std::string& what, std::size_t offset);
// The messages of the cursor's own checks, built out of line so the checks stay small.
[[noreturn]] [[gnu::cold]] void FailAt(const char* what, std::size_t offset);
[[noreturn]] [[gnu::cold]] void FailWith(const char* before, std::int64_t number, const char* after, std::size_t offset);
[[noreturn]] [[gnu::cold]] void FailCount(const char* what, std::int32_t n, std::size_t remaining, std::size_t offset);

// Object records written inside one another, counted from the outermost.
constexpr int kMaxNesting = 64;

constexpr bool IsObjectRecord(std::uint8_t t) {
  using wire::RecordType;
  switch (static_cast<RecordType>(t)) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: return true;
    default: return false;
  }
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(std::string_view s);

class Input {
 public:
  // Strings whose UTF-8 is mended are kept in repaired, which must outlive their use.
  Input(std::span<const std::uint8_t> in, std::deque<std::string>& repaired) : in_(in), repaired_(repaired) {}

  std::size_t pos() const { return pos_; }
  std::size_t size() const { return in_.size(); }
  std::size_t Remaining() const { return in_.size() - pos_; }
  const std::uint8_t* data() const { return in_.data(); }
  void Skip(std::size_t n) { pos_ += n; }  // n was checked with Need

  void Need(std::size_t n) const {
    if (Remaining() < n) FailWith("stream ends early: ", static_cast<std::int64_t>(n), " more bytes needed", pos_);
  }
  std::uint8_t U8() {
    Need(1);
    return in_[pos_++];
  }
  std::uint64_t Fixed(int n) {
    Need(static_cast<std::size_t>(n));
    std::uint64_t v = 0;
    static_assert(std::endian::native == std::endian::little, "the stream's integers are little-endian");
    if (Remaining() >= 8) {  // one fixed-size load, then only the value's bytes
      std::memcpy(&v, in_.data() + pos_, 8);
      if (n < 8) v &= (std::uint64_t{1} << (8 * n)) - 1;
    } else {
      std::memcpy(&v, in_.data() + pos_, static_cast<std::size_t>(n));
    }
    pos_ += static_cast<std::size_t>(n);
    return v;
  }
  std::int32_t I32() {
    Need(4);
    std::int32_t v;
    std::memcpy(&v, in_.data() + pos_, 4);
    pos_ += 4;
    return v;
  }

  // A count that must be covered by at least minBytes bytes per item.
  std::int32_t Count(const char* what, std::size_t minBytes, std::size_t at) {
    std::int32_t n = I32();
    if (n < 0 || static_cast<std::uint64_t>(n) * minBytes > Remaining()) FailCount(what, n, Remaining(), at);
    return n;
  }

  // A length-prefixed string as it stands in the input.
  std::string_view RawText() {
    std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; i++) {
      std::uint8_t b = U8();
      if (i == 4 && b > 0x07) FailAt("string length does not fit 31 bits", at);
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > Remaining()) FailWith("string of ", length, " bytes runs past the end", at);
    std::string_view s(reinterpret_cast<const char*>(in_.data() + pos_), length);
    pos_ += length;
    return s;
  }

  // String values keep the input's bytes unless their UTF-8 is broken; then broken sequences
  // become U+FFFD, as the runtime's decoder does.
  std::string_view Text() {
    std::string_view s = RawText();
    if (ValidUtf8(s)) return s;
    return Mend(s);
  }

  char16_t Char() {
    std::size_t at = pos_;
    std::uint8_t b0 = U8();
    if (b0 < 0x80) return b0;
    int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : -1;
    if (extra < 0) FailAt("malformed char", at);
    std::uint32_t cp = b0 & (extra == 1 ? 0x1F : 0x0F);
    for (int i = 0; i < extra; i++) {
      std::uint8_t b = U8();
      if ((b & 0xC0) != 0x80) FailAt("malformed char", at);
      cp = (cp << 6) | (b & 0x3F);
    }
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800)) FailAt("malformed char", at);
    return static_cast<char16_t>(cp);
  }

  // A value of a primitive type code: its little-endian bits, a char as its code unit.
  std::uint64_t PrimitiveValue(wire::PrimitiveType p, std::size_t at) {
    int n = wire::FixedSize(p);
    if (n > 0) return Fixed(n);
    if (p == wire::PrimitiveType::Char) return Char();
    if (p == wire::PrimitiveType::Decimal) {
      RawText();  // kept as text by the runtime; no record field holds one
      return 0;
    }
    FailWith("primitive type ", static_cast<int>(p), " is not a value", at);
  }

  wire::PrimitiveType PrimitiveCode() {
    std::size_t at = pos_;
    auto p = static_cast<wire::PrimitiveType>(U8());
    if (!wire::IsValuePrimitive(p)) FailWith("invalid primitive type ", static_cast<int>(p), "", at);
    return p;
  }

  wire::BinaryType BinaryTypeCode() {
    std::size_t at = pos_;
    std::uint8_t b = U8();
    if (b > static_cast<std::uint8_t>(wire::BinaryType::PrimitiveArray)) FailWith("invalid member type ", b, "", at);
    return static_cast<wire::BinaryType>(b);
  }

 private:
  std::string_view Mend(std::string_view s);

  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  std::deque<std::string>& repaired_;
};

}  // namespace vornix::nrbf::detail
