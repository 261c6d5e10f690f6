// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/base/date_time.h"
#include "host/base/guid.h"

namespace vornix::game {

// One single-player game that earned stars on a level of a category.
struct OpenedLevel {
  static constexpr std::string_view kTypeName = "Vornix.Game.QOpenLevel";

  std::int32_t index = 0;  // level index within the category, from 0
  host::Guid guid;         // never set
  host::DateTime dt_open;
  std::int32_t stars = 0;
  std::string title;  // never set
  std::int32_t taxonomy_id = 0;
  std::int32_t variant = 0;

  template <class V>
  void Visit(V& v) {
    v("index", index);
    v("guid", guid);
    v("dt_open", dt_open);
    v("stars", stars);
    v("title", title);
    v("taxonomy_id", taxonomy_id);
    v("variant", variant);
  }
};

}  // namespace vornix::game
