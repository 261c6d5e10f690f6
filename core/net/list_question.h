// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/question.h"
#include "host/base/date_time.h"

namespace vornix::server_responses {

struct ListQuestionJson {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.ListQuestion_Json";

  std::int32_t difficult = 0;
  std::string img1;
  std::vector<std::string> img_answers;  // picture answers, the right one first

  template <class V>
  void Visit(V& v) {
    v("difficult", difficult);
    v("img1", img1);
    v("img_answers", img_answers);
  }
};

// One question of a game session, as the backend sends it.
struct ListQuestion {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.ListQuestion";

  std::int32_t id = 0;
  std::int32_t code = 0;
  std::string source;
  std::string title;  // the question text
  bool deleted = false;
  bool Checked = false;
  std::string body;  // answer texts, one per line, the right one first
  std::shared_ptr<ListQuestionJson> json;
  host::DateTime dt_insert;
  host::DateTime dt_update;
  host::DateTime dt_checked;
  std::vector<std::string> list_tags;
  std::int32_t user_id = 0;

  // A new question: answers from the body's lines (trimmed, empty lines kept) and the
  // picture keys, the first one right. A record without json has no pictures.
  std::shared_ptr<Question> Convert() const;

  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("code", code);
    v("source", source);
    v("title", title);
    v("deleted", deleted);
    v("Checked", Checked);
    v("body", body);
    v("json", json);
    v("dt_insert", dt_insert);
    v("dt_update", dt_update);
    v("dt_checked", dt_checked);
    v("list_tags", list_tags);
    v("user_id", user_id);
  }
};

}  // namespace vornix::server_responses
