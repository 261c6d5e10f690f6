// SPDX-License-Identifier: MIT
#pragma once
// The answer an answer button stands for, attached to the button.
#include <memory>

#include "core/content/question_answer.h"
#include "host/scene/controls.h"

namespace vornix::screens {

class AnswerButton : public host::Component {
 public:
  std::shared_ptr<QuestionAnswer> answer;
  int buttonIndex = 0;  // the button's position among its variant's buttons
};

class AnswerButtons {
 public:
  // Attaches the answer (adding the component when the button has none).
  static void Attach(host::Button* button, std::shared_ptr<QuestionAnswer> answer, int buttonIndex);
  // The attached answer, or none.
  static std::shared_ptr<QuestionAnswer> AnswerOf(const host::Button* button);
};

}  // namespace vornix::screens
