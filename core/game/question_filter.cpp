// SPDX-License-Identifier: MIT
#include "core/game/question_filter.h"

namespace vornix::game {

std::function<bool(Question&)> QuestionFilter::FilterByVariant(int variant) {
  switch (variant) {
    case 0: return [](Question& q) { return q.IsImagesAnswers(); };
    // A question whose right answer has no text cannot be spelled on the board.
    case 1:
      return [](Question& q) {
        auto right = q.RightAnswer();
        return q.IsTextQuestion() && right && !right->text.empty();
      };
    case 2: return [](Question& q) { return q.IsTextAnswers(); };
    default: return [](Question&) { return true; };
  }
}

}  // namespace vornix::game
