// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/question_answer.h"

namespace vornix {

class Question {
 public:
  static constexpr std::string_view kTypeName = "Vornix.Question";

  std::int32_t id = 0;
  std::string text;
  std::string img1;  // question picture key, empty when none
  std::vector<std::shared_ptr<QuestionAnswer>> answers;
  std::int32_t difficult = 0;
  std::vector<std::string> list_tags;
  std::string img2;  // explanation picture key
  std::string desc;
  std::string wiki;
  std::string lang;
  // Caches of the properties below, stored with the pack as they stand.
  std::optional<bool> v_IsTextAnswers;
  std::optional<bool> v_IsImagesAnswers;
  std::optional<bool> v_IsTextQuestion;
  std::optional<bool> v_IsImageQuestion;
  std::optional<bool> v_IsHaveExplanation;

  // Each is computed on its first read and then returned from its cache, so later changes to
  // the question do not change it.
  bool IsTextAnswers();      // at least two answers with a text
  bool IsImagesAnswers();    // at least two answers with a picture
  bool IsTextQuestion();     // text longer than 4 characters
  bool IsImageQuestion();    // has a question picture
  bool IsHaveExplanation();  // has an explanation picture, text or link

  // A shuffled copy of the answers (shared random source) replaces the list.
  void ShuffleAnswers();

  // The right answer, or none when no answer is marked right.
  std::shared_ptr<QuestionAnswer> RightAnswer() const;

  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("text", text);
    v("img1", img1);
    v("answers", answers);
    v("difficult", difficult);
    v("list_tags", list_tags);
    v("img2", img2);
    v("desc", desc);
    v("wiki", wiki);
    v("lang", lang);
    v("v_IsTextAnswers", v_IsTextAnswers);
    v("v_IsImagesAnswers", v_IsImagesAnswers);
    v("v_IsTextQuestion", v_IsTextQuestion);
    v("v_IsImageQuestion", v_IsImageQuestion);
    v("v_IsHaveExplanation", v_IsHaveExplanation);
  }
};

}  // namespace vornix
