#pragma once
// The answer an answer button stands for, attached to the button.
#include <memory>

#include "core/content/question_answer.h"
#include "host/scene/controls.h"

namespace vornix::quiz {

class QC_GiveAnswer__answerBtn : public host::Component {
 public:
  std::shared_ptr<QuestionAnswer> answer;
  int btnIndex = 0;  // the button's position among its variant's buttons
};

class GiveAnswerMgr_Extensions {
 public:
  // Attaches the answer (adding the component when the button has none).
  static void QAppendAnswer(host::Button* button, std::shared_ptr<QuestionAnswer> answer, int btnIndex);
  // The attached answer, or none.
  static std::shared_ptr<QuestionAnswer> QGetAnswerItem(const host::Button* button);
};

}  // namespace vornix::quiz
