// SPDX-License-Identifier: MIT
#pragma once
// How a record describes its fields once, for every format that reads or writes it
// (MS-NRBF, XML, JSON).
//
//   struct Question {
//     static constexpr std::string_view kTypeName = "Vornix.Question";  // full class name
//     template <class V> void Visit(V& v) {                              // declaration order
//       v("id", id);
//       v("text", text);
//       v("parentId", parentId, formats::NotInXml);
//     }
//   };
//
// Optional members of a record type:
//   static constexpr std::string_view kLibraryName = "...";   the assembly (default: kVornixLibrary)
//   static constexpr bool kReadsAnyLibrary = true;             read from whatever assembly a stream
//                                                              names (still written with kLibraryName)
//   static constexpr bool kIsValueType = true;                 a struct: stored inline, never null
//
// Field types a visitor understands:
//   bool, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t,
//   std::int64_t, std::uint64_t, float, double, char16_t
//   std::string (UTF-8), host::DateTime, host::TimeSpan, host::Guid
//   std::optional<P> of a primitive P (a nullable value)
//   an enumeration E whose namespace declares  constexpr std::string_view RecordEnumName(E)
//   std::vector<X> of any field type (a list)
//   std::shared_ptr<R> of a record R (a reference: may be null; one object shared by several
//     fields is written once and read back as one object)
//   R by value when R::kIsValueType
//
// A derived record's Visit lists its own fields first and then calls its base's Visit: the
// order in which the runtime's binary formatter writes members. Field types are static: a
// field declared as std::shared_ptr<R> holds exactly an R.
//
// Visit is not const so one description serves readers and writers; writers only read.
#include <concepts>
#include <string_view>
#include <type_traits>

namespace vornix::formats {

enum FieldFlags : unsigned {
  NoFlags = 0,
  NotInXml = 1u << 0,       // left out of XML documents, skipped when a document has it
  NotSerialized = 1u << 1,  // left out of binary object files and messages
};

inline constexpr std::string_view kVornixLibrary = "Vornix, Version=1.0.1.0, Culture=neutral, PublicKeyToken=null";

template <class T>
concept Record = requires {
  { T::kTypeName } -> std::convertible_to<std::string_view>;
};

template <class T>
concept ValueRecord = Record<T> && requires {
  requires T::kIsValueType;
};

template <class E>
concept RecordEnum = std::is_enum_v<E> && requires(E e) {
  { RecordEnumName(e) } -> std::convertible_to<std::string_view>;
};

template <Record T>
constexpr bool ReadsAnyLibrary() {
  if constexpr (requires { T::kReadsAnyLibrary; }) {
    return T::kReadsAnyLibrary;
  } else {
    return false;
  }
}

template <Record T>
constexpr std::string_view LibraryOf() {
  if constexpr (requires { T::kLibraryName; }) {
    return T::kLibraryName;
  } else {
    return kVornixLibrary;
  }
}

// "Vornix.Multiplayer.MessageGameMove" -> "MessageGameMove" (also past a nested-type '+').
constexpr std::string_view ShortName(std::string_view fullName) {
  auto pos = fullName.find_last_of(".+");
  return pos == std::string_view::npos ? fullName : fullName.substr(pos + 1);
}

template <Record T>
constexpr std::string_view ShortNameOf() {
  return ShortName(T::kTypeName);
}

}  // namespace vornix::formats
