// SPDX-License-Identifier: MIT
#include "core/screens/answer_button.h"

namespace vornix::screens {

// Keeps a button's answer on the button itself as a component, so a click handler needs only the
// button; attaching again overwrites the component's answer and index, which lets each round reuse
// the same buttons.
void AnswerButtons::Attach(host::Button* button, std::shared_ptr<QuestionAnswer> answer, int buttonIndex) {
  if (!button) return;
  auto* item = button->GetComponent<AnswerButton>();
  if (!item) item = button->Owner()->AddComponent<AnswerButton>();
  item->answer = std::move(answer);
  item->buttonIndex = buttonIndex;
}

std::shared_ptr<QuestionAnswer> AnswerButtons::AnswerOf(const host::Button* button) {
  auto* item = button ? button->GetComponent<AnswerButton>() : nullptr;
  return item ? item->answer : nullptr;
}

}  // namespace vornix::screens
