// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

#include "core/content/question.h"

namespace vornix::game {

// Game variants: 0 picture answers, 1 the letter board (a question text longer than 4
// characters and a right answer with a text to spell), 2 text answers; any other value admits
// every question.
class QuestionFilter {
 public:
  static std::function<bool(Question&)> FilterByVariant(int variant);
};

}  // namespace vornix::game
