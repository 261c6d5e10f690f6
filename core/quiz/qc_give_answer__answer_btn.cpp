/*
 * Stores an answer in a component on the button itself, so a click handler that has only the
 * button can get the answer back.
 */
#include "core/quiz/qc_give_answer__answer_btn.h"

namespace vornix::quiz {

void GiveAnswerMgr_Extensions::QAppendAnswer(host::Button* button, std::shared_ptr<QuestionAnswer> answer, int btnIndex) {
  if (!button) return;
  auto* item = button->GetComponent<QC_GiveAnswer__answerBtn>();
  // An existing component is reused, so a later round overwrites the old answer instead of adding
  // a second component.
  if (!item) item = button->Owner()->AddComponent<QC_GiveAnswer__answerBtn>();
  item->answer = std::move(answer);
  item->btnIndex = btnIndex;
}

std::shared_ptr<QuestionAnswer> GiveAnswerMgr_Extensions::QGetAnswerItem(const host::Button* button) {
  auto* item = button ? button->GetComponent<QC_GiveAnswer__answerBtn>() : nullptr;
  return item ? item->answer : nullptr;
}

}  // namespace vornix::quiz
