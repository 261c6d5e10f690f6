// SPDX-License-Identifier: MIT
#pragma once
// What the feedback frame's send button sends: the letter as typed, or, once the frame was
// opened for a question, the report of that question through the report queue (kept for a later
// start when the backend is out of reach). It keeps the topic list in the interface language.
#include <optional>
#include <string>

#include "app/feedback/question_report.h"
#include "core/content/question.h"
#include "core/screens/feedback_frame.h"
#include "core/ui/localized_text.h"

namespace brainory {

class FeedbackForm : public host::Component {
 public:
  host::Ref<vornix::feedback::FeedbackFrame> frame;
  // The line under the fields that says how the send went.
  host::Ref<host::Text> status;
  // The frame's title: it names a report as one.
  host::Ref<vornix::LocalizedText> title;

  // Shows the frame for a report of the question: its topic chosen, its id and text opening the
  // message, the cursor after them for the player's line.
  void OpenReport(const vornix::Question& question);
  // The question being reported; none for a plain letter.
  const std::optional<QuestionReport>& Report() const { return report_; }
  // The send button: the report while its topic stays chosen, else the letter as typed.
  void Send();

  void Awake() override;

 private:
  void Finish(vornix::feedback::SendOutcome outcome);
  void FillTopics();

  std::optional<QuestionReport> report_;
  std::string opening_;  // the message's first line as the report opened it
};

}  // namespace brainory
