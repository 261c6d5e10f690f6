// SPDX-License-Identifier: MIT
#pragma once
// Record, member-type and primitive codes of the stream, and the names the runtime gives
// its own types. Internal to the writer and reader.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/formats/nrbf/type_info.h"

namespace vornix::nrbf::wire {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

inline constexpr std::string_view kMscorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kNullablePrefix = "System.Nullable`1[[";
inline constexpr std::string_view kGuidName = "System.Guid";
inline constexpr std::string_view kEnumValueMember = "value__";

constexpr bool IsPrimitiveKind(detail::Kind k) { return k <= detail::Kind::TimeSpan; }

// The code of a primitive field kind (Bool .. TimeSpan).
constexpr PrimitiveType PrimitiveOf(detail::Kind k) {
  using detail::Kind;
  switch (k) {
    case Kind::Bool: return PrimitiveType::Boolean;
    case Kind::Int8: return PrimitiveType::SByte;
    case Kind::UInt8: return PrimitiveType::Byte;
    case Kind::Int16: return PrimitiveType::Int16;
    case Kind::UInt16: return PrimitiveType::UInt16;
    case Kind::Int32: return PrimitiveType::Int32;
    case Kind::UInt32: return PrimitiveType::UInt32;
    case Kind::Int64: return PrimitiveType::Int64;
    case Kind::UInt64: return PrimitiveType::UInt64;
    case Kind::Float: return PrimitiveType::Single;
    case Kind::Double: return PrimitiveType::Double;
    case Kind::Char: return PrimitiveType::Char;
    case Kind::DateTime: return PrimitiveType::DateTime;
    case Kind::TimeSpan: return PrimitiveType::TimeSpan;
    default: return PrimitiveType::None;
  }
}

// Bytes of a fixed-size primitive; 0 for Char and Decimal (variable) and for codes that are
// not values at all.
constexpr int FixedSize(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

constexpr bool IsValuePrimitive(PrimitiveType p) {
  return FixedSize(p) > 0 || p == PrimitiveType::Char || p == PrimitiveType::Decimal;
}

// "System.Int32", "Vornix.Question", "System.Collections.Generic.List`1[[...]]".
std::string NetTypeName(const detail::TypeInfo& t);
// The assembly that holds the type: mscorlib for the runtime's own.
std::string_view AssemblyOf(const detail::TypeInfo& t);
// "System.String, mscorlib, Version=4.0.0.0, ...": the form inside generic arguments.
std::string QualifiedName(const detail::TypeInfo& t);

// "Vornix, Version=1.0.1.0, ..." -> "Vornix".
std::string_view AssemblySimpleName(std::string_view fullName);

std::string_view RecordTypeName(std::uint8_t code);

}  // namespace vornix::nrbf::wire
