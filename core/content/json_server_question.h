// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vornix {

// One question of the questions pack source: answers as delimited texts, the right one first.
struct JsonServerQuestion {
  static constexpr std::string_view kTypeName = "Vornix.JsonServerQuestion";

  std::int32_t id = 0;
  std::string text;
  std::string img1;
  std::string answers;      // answer texts separated by "|", the right one first
  std::string img_answers;  // picture keys separated by "|", the right one first
  std::int32_t difficult = 0;
  std::string list_tags;  // tags separated by "|"
  std::string desc;
  std::string lang;  // empty: the pack's default language
  std::string img2;
  std::string wiki;

  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("text", text);
    v("img1", img1);
    v("answers", answers);
    v("img_answers", img_answers);
    v("difficult", difficult);
    v("list_tags", list_tags);
    v("desc", desc);
    v("lang", lang);
    v("img2", img2);
    v("wiki", wiki);
  }
};

}  // namespace vornix
