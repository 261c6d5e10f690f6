// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "core/content/question.h"
#include "core/content/question_answer.h"
#include "core/game/answer_result.h"
#include "host/base/date_time.h"

namespace vornix::game {

class QuizGameRound {
 public:
  static constexpr std::string_view kTypeName = "Vornix.Game.QuizGameRound";

  std::optional<host::DateTime> startTime;
  // Empty until End runs. QuizGame takes a set value to mean that the round accepts no more
  // answers.
  std::optional<host::DateTime> endTime;
  // The game's own timer reading, which stands still during a pause, so it can be shorter than
  // endTime minus startTime.
  host::TimeSpan duration;
  // Stays so for rounds the game never finished.
  AnswerResult answerResult = AnswerResult::DID_NOT_ANSWER;
  std::shared_ptr<Question> question;
  std::shared_ptr<QuestionAnswer> questionAnswer;  // none on time-out

  void Start();
  void End(host::TimeSpan duration, AnswerResult answerResult, std::shared_ptr<Question> question,
           std::shared_ptr<QuestionAnswer> questionAnswer);

  // Fields are passed as modifiable references, so a visitor can either read or fill them.
  template <class V>
  void Visit(V& v) {
    v("startTime", startTime);
    v("endTime", endTime);
    v("duration", duration);
    v("answerResult", answerResult);
    v("question", question);
    v("questionAnswer", questionAnswer);
  }
};

}  // namespace vornix::game
