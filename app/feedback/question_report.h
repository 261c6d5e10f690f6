// SPDX-License-Identifier: MIT
#pragma once
// A player's report of a wrong question: the letter carries the question's id and text and the
// player's own line under the topic "Ошибка в вопросе", and goes through the report queue, so a
// report made offline reaches the authors at a later start.
#include <cstdint>
#include <string>

#include "core/net/report_queue.h"

namespace brainory {

struct QuestionReport {
  std::int32_t questionId = 0;
  std::string questionText;
  std::string line;   // what the player says is wrong
  std::string email;  // may stay empty
};

// The topic's index in the feedback frame's list.
int QuestionReportTopic();
// "Вопрос 123: «Столица Австралии?»" in the interface language.
std::string QuestionReportOpening(const QuestionReport& report);
// The opening, then the player's line on its own line.
std::string QuestionReportMessage(const QuestionReport& report);
vornix::server_responses::FeedbackParams QuestionReportLetter(const QuestionReport& report);

// Through the queue registered with the services; Refused without one (logged).
host::AsyncResult<vornix::feedback::SendOutcome> SendQuestionReport(const QuestionReport& report);

}  // namespace brainory
