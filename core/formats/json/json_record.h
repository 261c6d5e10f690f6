// SPDX-License-Identifier: MIT
#pragma once
// JSON objects of records, read and written from the records' one field description
// (core/formats/record.h), under the wire conventions the backend speaks.
//
//   std::string body = vornix::json::Write(param);                        // one line
//   auto session = vornix::json::Read<GameSessionWithQuestions>(text);    // throws formats::FormatError
//
// Writing: one object without indentation or line breaks; keys exactly as the record names its
// fields, in declaration order; numbers as numbers, booleans as true/false, date-times as ISO 8601
// text; a null record pointer, a nullopt value and a nullopt list are null. A record that is
// reached again while it is being written (a loop of pointers) is cut off there: its key is left
// out instead of failing.
//
// Reading: keys are matched without regard to (ASCII) case, an exact match first; missing keys
// keep the value the record was built with; unknown keys are ignored; null leaves a string or a
// list empty and a record pointer or optional value absent. A value of the wrong JSON type, a
// number out of its field's range, a date-time that is not ISO 8601 text, null for a plain number
// or boolean, malformed text and nesting deeper than kMaxDepth are errors naming the member
// ("questions[2].json.difficult").
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/formats/format_error.h"
#include "core/formats/record.h"
#include "host/base/date_time.h"
#include "host/base/guid.h"

namespace vornix::json {

inline constexpr int kMaxDepth = 64;

// Parses JSON text (any value at the top); malformed text or too deep nesting raises.
nlohmann::json Parse(std::string_view text);

namespace detail {

template <class T> struct IsVectorT : std::false_type {};
template <class X, class A> struct IsVectorT<std::vector<X, A>> : std::true_type {};
template <class T> concept Vector = IsVectorT<T>::value;

template <class T> struct IsOptionalT : std::false_type {};
template <class X> struct IsOptionalT<std::optional<X>> : std::true_type {};
template <class T> concept Optional = IsOptionalT<T>::value;

template <class T> struct IsSharedT : std::false_type {};
template <class R> struct IsSharedT<std::shared_ptr<R>> : std::true_type {};
template <class T> concept SharedRecord = IsSharedT<T>::value && formats::Record<typename T::element_type>;

template <class T>
concept Integer = std::is_integral_v<T> && !std::same_as<T, bool> && !std::same_as<T, char16_t> &&
                  !std::same_as<T, char>;

// The member path of error texts: "questions[2].json.difficult".
class Path {
 public:
  std::size_t PushKey(std::string_view key) {
    std::size_t mark = text_.size();
    if (!text_.empty()) text_ += '.';
    text_ += key;
    return mark;
  }
  std::size_t PushIndex(std::size_t index) {
    std::size_t mark = text_.size();
    text_ += "[" + std::to_string(index) + "]";
    return mark;
  }
  void Pop(std::size_t mark) { text_.resize(mark); }
  [[noreturn]] void Fail(const std::string& what) const;
  [[noreturn]] void WrongType(std::string_view expected, const nlohmann::json& got) const;

 private:
  std::string text_;
};

// The member of the object under this key: an exact match, else the first that differs only in
// ASCII case; nullptr when there is none.
const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view key);

// ---- writing ----

class Writer {
 public:
  template <class T>
  nlohmann::ordered_json Value(const T& field);

  template <formats::Record R>
  nlohmann::ordered_json Object(const R& record) {
    open_.push_back(&record);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    Visitor v{*this, out};
    // Visit is not const (one description serves readers and writers); writers only read.
    const_cast<R&>(record).Visit(v);
    open_.pop_back();
    return out;
  }

 private:
  struct Visitor {
    Writer& w;
    nlohmann::ordered_json& out;
    template <class F>
    void operator()(std::string_view name, const F& field, unsigned = formats::NoFlags) {
      if constexpr (SharedRecord<F>) {
        if (field && w.IsOpen(field.get())) return;  // a loop: cut off here
      }
      out[std::string(name)] = w.Value(field);
    }
  };
  bool IsOpen(const void* record) const {
    for (auto* p : open_)
      if (p == record) return true;
    return false;
  }
  std::vector<const void*> open_;
};

template <class T>
nlohmann::ordered_json Writer::Value(const T& field) {
  if constexpr (Optional<T>) {
    return field ? Value(*field) : nlohmann::ordered_json(nullptr);
  } else if constexpr (SharedRecord<T>) {
    return field ? Object(*field) : nlohmann::ordered_json(nullptr);
  } else if constexpr (formats::Record<T>) {
    return Object(field);
  } else if constexpr (Vector<T>) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& item : field) {
      if constexpr (SharedRecord<typename T::value_type>) {
        if (item && IsOpen(item.get())) {
          out.push_back(nullptr);
          continue;
        }
      }
      out.push_back(Value(item));
    }
    return out;
  } else if constexpr (std::same_as<T, std::string>) {
    return field;
  } else if constexpr (std::same_as<T, bool> || Integer<T> || std::is_floating_point_v<T>) {
    return field;
  } else if constexpr (formats::RecordEnum<T>) {
    return static_cast<std::underlying_type_t<T>>(field);
  } else if constexpr (std::same_as<T, host::DateTime>) {
    return field.ToXmlSchemaString();
  } else if constexpr (std::same_as<T, host::Guid>) {
    return field.ToString();
  } else {
    static_assert(sizeof(T) == 0, "field type not supported in JSON bodies");
  }
}

// ---- reading ----

template <class T> void ReadValue(Path& path, const nlohmann::json& j, T& field, int depth);

struct ReadVisitor {
  Path& path;
  const nlohmann::json& j;
  int depth;
  template <class F>
  void operator()(std::string_view name, F& field, unsigned = formats::NoFlags) {
    const nlohmann::json* member = FindMember(j, name);
    if (!member) return;
    auto mark = path.PushKey(name);
    ReadValue(path, *member, field, depth + 1);
    path.Pop(mark);
  }
};

template <formats::Record R>
void ReadObject(Path& path, const nlohmann::json& j, R& record, int depth) {
  if (!j.is_object()) path.WrongType("an object", j);
  ReadVisitor v{path, j, depth};
  record.Visit(v);
}

template <class I>
I ReadInteger(Path& path, const nlohmann::json& j) {
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) path.Fail("number out of range");
    return static_cast<I>(u);
  }
  if (j.is_number_integer()) {
    auto s = j.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
      if (s < 0) path.Fail("number out of range");
      if (static_cast<std::uint64_t>(s) > std::numeric_limits<I>::max()) path.Fail("number out of range");
    } else {
      if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max()) path.Fail("number out of range");
    }
    return static_cast<I>(s);
  }
  path.WrongType("an integer", j);
}

template <class T>
void ReadValue(Path& path, const nlohmann::json& j, T& field, int depth) {
  if (depth > kMaxDepth) path.Fail("records nested too deeply");
  if constexpr (Optional<T>) {
    if (j.is_null()) {
      field.reset();
    } else {
      typename T::value_type v{};
      ReadValue(path, j, v, depth);
      field = std::move(v);
    }
  } else if constexpr (SharedRecord<T>) {
    if (j.is_null()) {
      field.reset();
    } else {
      auto p = std::make_shared<typename T::element_type>();
      ReadObject(path, j, *p, depth);
      field = std::move(p);
    }
  } else if constexpr (formats::Record<T>) {
    ReadObject(path, j, field, depth);
  } else if constexpr (Vector<T>) {
    field.clear();
    if (j.is_null()) return;
    if (!j.is_array()) path.WrongType("an array", j);
    field.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); i++) {
      auto mark = path.PushIndex(i);
      typename T::value_type item{};
      ReadValue(path, j[i], item, depth + 1);
      field.push_back(std::move(item));
      path.Pop(mark);
    }
  } else if constexpr (std::same_as<T, std::string>) {
    if (j.is_null()) {
      field.clear();
    } else if (j.is_string()) {
      field = j.get_ref<const std::string&>();
    } else {
      path.WrongType("a string", j);
    }
  } else if constexpr (std::same_as<T, bool>) {
    if (!j.is_boolean()) path.WrongType("true or false", j);
    field = j.get<bool>();
  } else if constexpr (Integer<T>) {
    field = ReadInteger<T>(path, j);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) path.WrongType("a number", j);
    field = j.get<T>();
  } else if constexpr (formats::RecordEnum<T>) {
    field = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(path, j));
  } else if constexpr (std::same_as<T, host::DateTime>) {
    if (j.is_null()) {
      field = host::DateTime();
      return;
    }
    if (!j.is_string()) path.WrongType("an ISO 8601 date-time", j);
    auto parsed = host::DateTime::ParseIso(j.get_ref<const std::string&>());
    if (!parsed) path.Fail("not an ISO 8601 date-time");
    field = *parsed;
  } else if constexpr (std::same_as<T, host::Guid>) {
    if (!j.is_string()) path.WrongType("a GUID", j);
    auto parsed = host::Guid::Parse(j.get_ref<const std::string&>());
    if (!parsed) path.Fail("not a GUID");
    field = *parsed;
  } else {
    static_assert(sizeof(T) == 0, "field type not supported in JSON bodies");
  }
}

std::string Dump(const nlohmann::ordered_json& j);

}  // namespace detail

// The record as one line of JSON text.
template <formats::Record R>
std::string Write(const R& record) {
  detail::Writer w;
  return detail::Dump(w.Object(record));
}

// Fills the record from a parsed JSON object.
template <formats::Record R>
void ReadInto(const nlohmann::json& j, R& record) {
  detail::Path path;
  detail::ReadObject(path, j, record, 0);
}

// A record read from JSON text whose top is an object.
template <formats::Record R>
R Read(std::string_view text) {
  R record{};
  ReadInto(Parse(text), record);
  return record;
}

}  // namespace vornix::json
