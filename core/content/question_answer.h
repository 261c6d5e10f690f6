// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vornix {

// One answer variant of a question: a text, a picture, or both.
struct QuestionAnswer {
  static constexpr std::string_view kTypeName = "Vornix.QuestionAnswer";

  std::int32_t id = 0;  // its index among the question's answers as converted
  std::string text;     // empty for a picture answer
  std::string imgKey;   // image key of a picture answer
  bool isRightAnswer = false;

  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("text", text);
    v("imgKey", imgKey);
    v("isRightAnswer", isRightAnswer);
  }
};

}  // namespace vornix
