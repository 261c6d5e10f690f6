// SPDX-License-Identifier: MIT
#pragma once
// The small compile-time glue between a record's Visit and the MS-NRBF writer and reader:
// every field type maps to one static TypeInfo with a few plain functions, so the format code
// itself lives in .cpp files and works on untyped pointers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/formats/record.h"
#include "host/base/date_time.h"
#include "host/base/guid.h"

namespace vornix::nrbf::detail {

enum class Kind : std::uint8_t {
  Bool,
  Int8,
  UInt8,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Float,
  Double,
  Char,
  DateTime,
  TimeSpan,
  String,
  Guid,
  Optional,  // std::optional<P>: element is P
  Enum,      // element is the underlying integer type
  List,      // std::vector<X>: element is X
  Pointer,   // std::shared_ptr<R>: element is R
  Record,
};

struct TypeInfo;

// What a record's Visit talks to, once per field.
class FieldSink {
 public:
  virtual void Field(std::string_view name, const TypeInfo& type, void* field, unsigned flags) = 0;

 protected:
  ~FieldSink() = default;
};

struct TypeInfo {
  Kind kind;
  const TypeInfo* element = nullptr;
  std::size_t size = 0;  // sizeof the C++ object, for the reader's allocation budget

  // Record, and the name of an Enum.
  std::string_view typeName{};
  std::string_view libraryName{};
  bool anyLibrary = false;  // a stream's class of this name is the record's, whatever its library
  bool valueType = false;
  void (*visit)(void* object, FieldSink& sink) = nullptr;  // the same fields, in order, for every object
  const void* (*defaultValue)() = nullptr;  // a default-constructed record
  void (*reset)(void* object) = nullptr;    // back to a default record; absent when R cannot be assigned

  // Optional: the held value or nullptr; emplace makes a default value and returns it.
  void* (*optionalValue)(void* optional) = nullptr;
  void* (*optionalEmplace)(void* optional) = nullptr;
  void (*optionalReset)(void* optional) = nullptr;

  // List. std::vector<bool> has no addressable elements: listAt returns nullptr for it and the
  // bit accessors serve instead.
  std::size_t (*listSize)(const void* list) = nullptr;
  void (*listResize)(void* list, std::size_t n) = nullptr;
  void* (*listAt)(void* list, std::size_t i) = nullptr;
  bool (*listGetBit)(const void* list, std::size_t i) = nullptr;
  void (*listSetBit)(void* list, std::size_t i, bool value) = nullptr;

  // Pointer.
  void* (*pointerGet)(const void* holder) = nullptr;  // the pointee, or nullptr
  void* (*pointerMake)(void* holder) = nullptr;       // holder = a fresh default R; returns it
  std::shared_ptr<void> (*pointerShare)(const void* holder) = nullptr;
  void (*pointerCopy)(void* holder, const void* from) = nullptr;  // holder = the pointer in from
  void (*pointerAssign)(void* holder, const std::shared_ptr<void>& object) = nullptr;
  void (*pointerReset)(void* holder) = nullptr;
  long (*pointerUseCount)(const void* holder) = nullptr;  // its owners: 1 when the holder is the only one
};

template <class T>
struct TypeInfoOf;  // left undefined: a field type no format understands

template <class T>
inline constexpr TypeInfo kTypeInfo = TypeInfoOf<T>::Make();

template <class T, Kind K>
struct PrimitiveTypeInfo {
  static constexpr TypeInfo Make() { return TypeInfo{.kind = K, .size = sizeof(T)}; }
};

// clang-format off
template <> struct TypeInfoOf<bool> : PrimitiveTypeInfo<bool, Kind::Bool> {};
template <> struct TypeInfoOf<std::int8_t> : PrimitiveTypeInfo<std::int8_t, Kind::Int8> {};
template <> struct TypeInfoOf<std::uint8_t> : PrimitiveTypeInfo<std::uint8_t, Kind::UInt8> {};
template <> struct TypeInfoOf<std::int16_t> : PrimitiveTypeInfo<std::int16_t, Kind::Int16> {};
template <> struct TypeInfoOf<std::uint16_t> : PrimitiveTypeInfo<std::uint16_t, Kind::UInt16> {};
template <> struct TypeInfoOf<std::int32_t> : PrimitiveTypeInfo<std::int32_t, Kind::Int32> {};
template <> struct TypeInfoOf<std::uint32_t> : PrimitiveTypeInfo<std::uint32_t, Kind::UInt32> {};
template <> struct TypeInfoOf<std::int64_t> : PrimitiveTypeInfo<std::int64_t, Kind::Int64> {};
template <> struct TypeInfoOf<std::uint64_t> : PrimitiveTypeInfo<std::uint64_t, Kind::UInt64> {};
template <> struct TypeInfoOf<float> : PrimitiveTypeInfo<float, Kind::Float> {};
template <> struct TypeInfoOf<double> : PrimitiveTypeInfo<double, Kind::Double> {};
template <> struct TypeInfoOf<char16_t> : PrimitiveTypeInfo<char16_t, Kind::Char> {};
template <> struct TypeInfoOf<host::DateTime> : PrimitiveTypeInfo<host::DateTime, Kind::DateTime> {};
template <> struct TypeInfoOf<host::TimeSpan> : PrimitiveTypeInfo<host::TimeSpan, Kind::TimeSpan> {};
template <> struct TypeInfoOf<std::string> : PrimitiveTypeInfo<std::string, Kind::String> {};
template <> struct TypeInfoOf<host::Guid> : PrimitiveTypeInfo<host::Guid, Kind::Guid> {};
// clang-format on

template <class P>
struct TypeInfoOf<std::optional<P>> {
  static_assert(kTypeInfo<P>.kind <= Kind::TimeSpan, "an optional field holds a primitive, a date-time or a time span");
  static constexpr TypeInfo Make() {
    using O = std::optional<P>;
    return TypeInfo{
        .kind = Kind::Optional,
        .element = &kTypeInfo<P>,
        .size = sizeof(O),
        .optionalValue = [](void* o) -> void* {
          auto& opt = *static_cast<O*>(o);
          return opt ? &*opt : nullptr;
        },
        .optionalEmplace = [](void* o) -> void* { return &static_cast<O*>(o)->emplace(); },
        .optionalReset = [](void* o) { static_cast<O*>(o)->reset(); },
    };
  }
};

// An enumeration's assembly defaults to the game's; a namespace may declare
//   constexpr std::string_view RecordEnumLibrary(E)
// for one that lives elsewhere.
template <class E>
constexpr std::string_view EnumLibraryOf() {
  if constexpr (requires(E e) {
                  { RecordEnumLibrary(e) } -> std::convertible_to<std::string_view>;
                }) {
    return RecordEnumLibrary(E{});
  } else {
    return formats::kVornixLibrary;
  }
}

template <class E>
  requires std::is_enum_v<E>
struct TypeInfoOf<E> {
  static_assert(formats::RecordEnum<E>, "an enumeration field needs RecordEnumName(E) in its namespace");
  static constexpr TypeInfo Make() {
    return TypeInfo{
        .kind = Kind::Enum,
        .element = &kTypeInfo<std::underlying_type_t<E>>,
        .size = sizeof(E),
        .typeName = RecordEnumName(E{}),
        .libraryName = EnumLibraryOf<E>(),
    };
  }
};

template <class X>
struct TypeInfoOf<std::vector<X>> {
  static_assert(!formats::Record<X> || formats::ValueRecord<X>, "a list holds std::shared_ptr of a record unless it is a value type");
  static constexpr TypeInfo Make() {
    using L = std::vector<X>;
    TypeInfo t{
        .kind = Kind::List,
        .element = &kTypeInfo<X>,
        .size = sizeof(L),
        .listSize = [](const void* l) { return static_cast<const L*>(l)->size(); },
        .listResize = [](void* l, std::size_t n) { static_cast<L*>(l)->resize(n); },
    };
    if constexpr (std::is_same_v<X, bool>) {
      t.listGetBit = [](const void* l, std::size_t i) -> bool { return (*static_cast<const L*>(l))[i]; };
      t.listSetBit = [](void* l, std::size_t i, bool value) { (*static_cast<L*>(l))[i] = value; };
      t.listAt = [](void*, std::size_t) -> void* { return nullptr; };
    } else {
      t.listAt = [](void* l, std::size_t i) -> void* { return &(*static_cast<L*>(l))[i]; };
    }
    return t;
  }
};

template <class R>
struct RecordAdapter {
  FieldSink& sink;
  template <class F>
  void operator()(std::string_view name, F& field, unsigned flags = formats::NoFlags) {
    static_assert(!formats::Record<std::remove_cv_t<F>> || formats::ValueRecord<std::remove_cv_t<F>>,
                  "a record field is a std::shared_ptr unless the record is a value type");
    sink.Field(name, kTypeInfo<std::remove_cv_t<F>>, const_cast<std::remove_cv_t<F>*>(&field), flags);
  }
};

template <class R>
constexpr void (*ResetOf())(void*) {
  if constexpr (std::is_move_assignable_v<R>) {
    return [](void* o) { *static_cast<R*>(o) = R{}; };
  } else {
    return nullptr;
  }
}

template <class R>
  requires formats::Record<R>
struct TypeInfoOf<R> {
  static_assert(std::is_default_constructible_v<R>, "a record read from a stream needs a default constructor");
  static constexpr TypeInfo Make() {
    bool value = false;
    if constexpr (formats::ValueRecord<R>) value = true;
    return TypeInfo{
        .kind = Kind::Record,
        .size = sizeof(R),
        .typeName = R::kTypeName,
        .libraryName = formats::LibraryOf<R>(),
        .anyLibrary = formats::ReadsAnyLibrary<R>(),
        .valueType = value,
        .visit =
            [](void* object, FieldSink& sink) {
              RecordAdapter<R> adapter{sink};
              static_cast<R*>(object)->Visit(adapter);
            },
        .defaultValue = []() -> const void* {
          static const R instance{};
          return &instance;
        },
        .reset = ResetOf<R>(),
    };
  }
};

template <class R>
struct TypeInfoOf<std::shared_ptr<R>> {
  static_assert(formats::Record<R>, "a shared_ptr field points at a record");
  static_assert(!formats::ValueRecord<R>, "a value record is held by value, not through a shared_ptr");
  static constexpr TypeInfo Make() {
    using P = std::shared_ptr<R>;
    return TypeInfo{
        .kind = Kind::Pointer,
        .element = &kTypeInfo<R>,
        .size = sizeof(P),
        .pointerGet = [](const void* h) -> void* { return static_cast<const P*>(h)->get(); },
        .pointerMake = [](void* h) -> void* {
          auto& p = *static_cast<P*>(h);
          p = std::make_shared<R>();
          return p.get();
        },
        .pointerShare = [](const void* h) -> std::shared_ptr<void> { return *static_cast<const P*>(h); },
        .pointerCopy = [](void* h, const void* from) { *static_cast<P*>(h) = *static_cast<const P*>(from); },
        .pointerAssign = [](void* h, const std::shared_ptr<void>& o) { *static_cast<P*>(h) = std::static_pointer_cast<R>(o); },
        .pointerReset = [](void* h) { static_cast<P*>(h)->reset(); },
        .pointerUseCount = [](const void* h) { return static_cast<const P*>(h)->use_count(); },
    };
  }
};

}  // namespace vornix::nrbf::detail
