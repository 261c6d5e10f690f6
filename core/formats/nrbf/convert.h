// SPDX-License-Identifier: MIT
#pragma once
// The rules both readers bind by: which stream primitive a field of each kind accepts, and
// which class of which assembly stands for a record. Internal to the reader.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/formats/nrbf/type_info.h"
#include "core/formats/nrbf/wire.h"
#include "host/base/date_time.h"

namespace vornix::nrbf::detail {

// Records bound inside one another, the root being the first: deep enough for any record of
// ours, shallow enough that reading and destroying a chain cannot exhaust the stack.
constexpr int kMaxRecordDepth = 160;

// What the bound objects may take: a share of the input's size plus a fixed allowance, so a
// short stream cannot expand through references, null runs or shared strings.
constexpr std::uint64_t BudgetFor(std::size_t inputSize) {
  return static_cast<std::uint64_t>(inputSize) * 64 + (1u << 20);
}
// The charges, the same in both readers.
constexpr std::uint64_t RecordCharge(const TypeInfo& record) { return record.size + 64; }
constexpr std::uint64_t StringCharge(std::size_t textSize) { return textSize + sizeof(std::string); }
constexpr std::uint64_t ListCharge(const TypeInfo& element, std::int32_t size) {
  return static_cast<std::uint64_t>(size) * element.size + 32;
}

enum class Stored : std::uint8_t { Ok, Mismatch, DoesNotFit, DateOutOfRange };

constexpr bool IsInteger(wire::PrimitiveType p) {
  using wire::PrimitiveType;
  switch (p) {
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64: return true;
    default: return false;
  }
}

constexpr bool IsSigned(wire::PrimitiveType p) {
  using wire::PrimitiveType;
  return p == PrimitiveType::SByte || p == PrimitiveType::Int16 || p == PrimitiveType::Int32 || p == PrimitiveType::Int64;
}

namespace convert_detail {

template <class T>
Stored StoreInteger(void* field, bool negative, std::int64_t signedValue, std::uint64_t magnitude) {
  if (negative) {
    if (!std::numeric_limits<T>::is_signed || signedValue < static_cast<std::int64_t>(std::numeric_limits<T>::min())) return Stored::DoesNotFit;
    *static_cast<T*>(field) = static_cast<T>(signedValue);
    return Stored::Ok;
  }
  if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return Stored::DoesNotFit;
  *static_cast<T*>(field) = static_cast<T>(magnitude);
  return Stored::Ok;
}

}  // namespace convert_detail

// A primitive of the field's kind from a stream value of the same type or, for integers, of
// any width that holds it. Nothing is stored unless the result is Ok.
inline Stored StorePrimitive(Kind kind, void* field, wire::PrimitiveType p, std::uint64_t bits) {
  using wire::PrimitiveType;
  if (kind == Kind::Int32 && p == PrimitiveType::Int32) {  // most members
    *static_cast<std::int32_t*>(field) = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return Stored::Ok;
  }
  switch (kind) {
    case Kind::Bool:
      if (p != PrimitiveType::Boolean) return Stored::Mismatch;
      *static_cast<bool*>(field) = bits != 0;
      return Stored::Ok;
    case Kind::Float:
    case Kind::Double: {
      double d;
      if (p == PrimitiveType::Single) {
        float f;
        auto b32 = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &b32, 4);
        d = f;
      } else if (p == PrimitiveType::Double) {
        std::memcpy(&d, &bits, 8);
      } else {
        return Stored::Mismatch;
      }
      if (kind == Kind::Float) {
        *static_cast<float*>(field) = static_cast<float>(d);
      } else {
        *static_cast<double*>(field) = d;
      }
      return Stored::Ok;
    }
    case Kind::Char:
      if (p != PrimitiveType::Char) return Stored::Mismatch;
      *static_cast<char16_t*>(field) = static_cast<char16_t>(bits);
      return Stored::Ok;
    case Kind::DateTime: {
      if (p != PrimitiveType::DateTime) return Stored::Mismatch;
      auto ticks = static_cast<std::int64_t>(bits & 0x3FFFFFFFFFFFFFFFull);
      if (ticks > host::DateTime::MaxTicks) return Stored::DateOutOfRange;
      auto k = bits >> 62;
      // 3 is a local time in the repeated hour of a clock change, still on daylight time.
      auto dateKind = k == 0 ? host::DateTimeKind::Unspecified : k == 1 ? host::DateTimeKind::Utc : host::DateTimeKind::Local;
      *static_cast<host::DateTime*>(field) = host::DateTime(ticks, dateKind, k == 3);
      return Stored::Ok;
    }
    case Kind::TimeSpan:
      if (p != PrimitiveType::TimeSpan) return Stored::Mismatch;
      *static_cast<host::TimeSpan*>(field) = host::TimeSpan(static_cast<std::int64_t>(bits));
      return Stored::Ok;
    case Kind::Int8:
    case Kind::UInt8:
    case Kind::Int16:
    case Kind::UInt16:
    case Kind::Int32:
    case Kind::UInt32:
    case Kind::Int64:
    case Kind::UInt64: break;
    default: return Stored::Mismatch;
  }
  if (!IsInteger(p)) return Stored::Mismatch;
  // Widen the stream's value to 64 bits with its own sign, then check that it fits.
  int width = 8 * wire::FixedSize(p);
  bool negative = false;
  std::int64_t signedValue = static_cast<std::int64_t>(bits);
  if (IsSigned(p)) {
    std::uint64_t x = bits;
    if (width < 64 && (x >> (width - 1)) & 1) x |= ~0ull << width;
    signedValue = static_cast<std::int64_t>(x);
    negative = signedValue < 0;
  }
  using convert_detail::StoreInteger;
  switch (kind) {
    case Kind::Int8: return StoreInteger<std::int8_t>(field, negative, signedValue, bits);
    case Kind::UInt8: return StoreInteger<std::uint8_t>(field, negative, signedValue, bits);
    case Kind::Int16: return StoreInteger<std::int16_t>(field, negative, signedValue, bits);
    case Kind::UInt16: return StoreInteger<std::uint16_t>(field, negative, signedValue, bits);
    case Kind::Int32: return StoreInteger<std::int32_t>(field, negative, signedValue, bits);
    case Kind::UInt32: return StoreInteger<std::uint32_t>(field, negative, signedValue, bits);
    case Kind::Int64: return StoreInteger<std::int64_t>(field, negative, signedValue, bits);
    default: return StoreInteger<std::uint64_t>(field, negative, signedValue, bits);
  }
}

// Assembly names compare by their simple name, ignoring case: any version of ours is ours.
bool SameAssembly(std::string_view a, std::string_view b);

// A stream class stands for the record when the names match and it comes from the record's
// assembly (or the record takes any); library is the stream's assembly name (mscorlib for a
// system class).
inline bool SameClass(const TypeInfo& record, std::string_view className, std::string_view library) {
  return className == record.typeName && (record.anyLibrary || SameAssembly(library, record.libraryName));
}

// The runtime's List<T>, whose private fields _items and _size hold the elements.
inline bool IsListClass(std::string_view className, bool system) {
  return system && className.substr(0, wire::kListPrefix.size()) == wire::kListPrefix;
}

}  // namespace vornix::nrbf::detail
