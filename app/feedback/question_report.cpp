// SPDX-License-Identifier: MIT
#include "app/feedback/question_report.h"

#include <algorithm>

#include "app/feedback/feedback_frame.h"
#include "core/services/dependency_service.h"
#include "core/services/language.h"
#include "host/base/log.h"
#include "host/base/text.h"

namespace brainory {

// Turns a player's report into a feedback letter and hands it to the report queue. The text grows
// in layers: an opening made from the question, the player's own line below it, then the letter
// with source, topic and e-mail around both. The letter is built once a registered queue has been
// found.
int QuestionReportTopic() {
  const auto& topics = FeedbackFrameTexts::TopicKeys();
  // The index counts from 0. A key absent from the list would give the list's size, because find
  // then returns the end.
  return static_cast<int>(std::find(topics.begin(), topics.end(), FeedbackFrameTexts::kQuestionTopic) - topics.begin());
}

std::string QuestionReportOpening(const QuestionReport& report) {
  return vornix::Tr("report.message", report.questionId, host::text::Trim(report.questionText));
}

std::string QuestionReportMessage(const QuestionReport& report) {
  return QuestionReportOpening(report) + "\n" + host::text::Trim(report.line);
}

vornix::server_responses::FeedbackParams QuestionReportLetter(const QuestionReport& report) {
  vornix::server_responses::FeedbackParams letter;
  letter.source = std::string(vornix::feedback::FeedbackFrame::kSource);
  letter.topic = QuestionReportTopic();
  letter.message = QuestionReportMessage(report);
  letter.email = host::text::Trim(report.email);
  return letter;
}

host::AsyncResult<vornix::feedback::SendOutcome> SendQuestionReport(const QuestionReport& report) {
  if (auto queue = vornix::DependencyService::GetInstance<vornix::feedback::ReportQueue>())
    return queue->Send(QuestionReportLetter(report));
  host::Log::Error("SendQuestionReport > DependencyService > ReportQueue not Found!");
  host::AsyncResult<vornix::feedback::SendOutcome> refused;
  // Set before returning, so the caller has its answer at once.
  refused.Set(vornix::feedback::SendOutcome::Refused);
  return refused;
}

}  // namespace brainory
