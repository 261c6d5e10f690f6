// SPDX-License-Identifier: MIT
#pragma once
// Whether two records hold the same values all the way down, whichever objects they share:
// pointers are followed, lists compared item by item, date-times by ticks and kind.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/formats/record.h"
#include "host/base/date_time.h"
#include "host/base/guid.h"

namespace fixtures {

template <class T>
bool SameValues(const T& a, const T& b);

namespace same_values_detail {

template <class T>
struct IsShared : std::false_type {};
template <class R>
struct IsShared<std::shared_ptr<R>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class X>
struct IsVector<std::vector<X>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class P>
struct IsOptional<std::optional<P>> : std::true_type {};

// The fields of one record, each waiting for the same field of the other.
struct Fields {
  std::vector<std::function<bool(const void*)>> same;
  template <class F>
  void operator()(std::string_view, F& field, unsigned = vornix::formats::NoFlags) {
    same.push_back([&field](const void* other) { return SameValues(field, *static_cast<const F*>(other)); });
  }
};

struct Against {
  Fields& fields;
  std::size_t next = 0;
  bool same = true;
  template <class F>
  void operator()(std::string_view, F& field, unsigned = vornix::formats::NoFlags) {
    same = same && fields.same[next++](&field);
  }
};

}  // namespace same_values_detail

template <class T>
bool SameValues(const T& a, const T& b) {
  using namespace same_values_detail;
  if constexpr (IsShared<T>::value) {
    return (!a && !b) || (a && b && SameValues(*a, *b));
  } else if constexpr (IsVector<T>::value) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); i++)
      if (!SameValues<typename T::value_type>(a[i], b[i])) return false;
    return true;
  } else if constexpr (IsOptional<T>::value) {
    return a.has_value() == b.has_value() && (!a || SameValues(*a, *b));
  } else if constexpr (vornix::formats::Record<T>) {
    Fields fields;
    const_cast<T&>(a).Visit(fields);
    Against against{fields};
    const_cast<T&>(b).Visit(against);
    return against.same;
  } else if constexpr (std::is_same_v<T, host::DateTime>) {
    return a.Ticks() == b.Ticks() && a.Kind() == b.Kind();
  } else if constexpr (std::is_same_v<T, host::TimeSpan>) {
    return a.Ticks() == b.Ticks();
  } else if constexpr (std::is_same_v<T, host::Guid>) {
    return a.Bytes() == b.Bytes();
  } else {
    return a == b;
  }
}

}  // namespace fixtures
