// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/json_server_question.h"
#include "host/base/date_time.h"

namespace vornix {

// The questions pack source.
struct JsonServerResponseClass {
  static constexpr std::string_view kTypeName = "Vornix.JsonServerResponseClass";

  host::DateTime date;
  std::string uid;
  std::vector<std::shared_ptr<JsonServerQuestion>> questions;

  // Hands the visitor each field by reference with its name, so a reader can fill the record
  // through the same method a writer uses; a field left out stays invisible to both.
  template <class V>
  void Visit(V& v) {
    v("date", date);
    v("uid", uid);
    v("questions", questions);
  }
};

}  // namespace vornix
