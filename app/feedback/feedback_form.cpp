// SPDX-License-Identifier: MIT
#include "app/feedback/feedback_form.h"

#include "app/feedback/feedback_frame.h"
#include "app/scene/theme.h"
#include "core/services/language.h"
#include "host/base/text.h"

namespace brainory {

using vornix::feedback::SendOutcome;

void FeedbackForm::Awake() {
  Component::Awake();
  // A change made before the frame was first shown shows now.
  FillTopics();
  Subscribe(vornix::Texts::OnChanged(), [this] { FillTopics(); });
}

void FeedbackForm::FillTopics() {
  auto* f = frame.get();
  host::Dropdown* list = f ? f->dropdown.get() : nullptr;
  if (!list) return;
  int chosen = list->Value();
  list->ClearOptions();
  list->AddOptions(FeedbackFrameTexts::Topics());
  list->SetValueWithoutNotify(chosen);
}

void FeedbackForm::OpenReport(const vornix::Question& question) {
  auto* f = frame.get();
  if (!f) return;
  report_ = QuestionReport{question.id, question.text, "", ""};
  opening_ = QuestionReportOpening(*report_);
  if (auto* t = title.get()) {
    t->key = "report.title";
    t->Apply();
  }
  if (auto* list = f->dropdown.get()) list->SetValueWithoutNotify(QuestionReportTopic());
  if (auto* message = f->message.get()) message->SetText(opening_ + "\n");
  f->Show();
  f->Focus();
}

void FeedbackForm::Send() {
  auto* f = frame.get();
  if (!f) return;
  bool reporting = report_ && f->dropdown && f->dropdown->Value() == QuestionReportTopic();
  if (!reporting) {
    f->Submit();
    return;
  }
  std::string text = f->message ? host::text::Trim(f->message->GetText()) : std::string();
  // The player's line follows the opening; an opening edited away leaves all of it the line.
  std::string line = text.rfind(opening_, 0) == 0 ? host::text::Trim(text.substr(opening_.size())) : text;
  if (host::text::Length(line) < vornix::feedback::FeedbackFrame::kMinMessageLength) {
    f->Focus();
    return;
  }
  QuestionReport report = *report_;
  report.line = line;
  report.email = f->inputEmail ? host::text::Trim(f->inputEmail->GetText()) : std::string();
  if (auto* b = f->submit.get()) b->interactable = false;
  host::Ref<FeedbackForm> self(this);
  SendQuestionReport(report).Then([self](const SendOutcome& outcome) {
    if (self) self->Finish(outcome);
  });
}

void FeedbackForm::Finish(SendOutcome outcome) {
  auto* f = frame.get();
  if (!f) return;
  if (auto* b = f->submit.get()) b->interactable = true;
  if (outcome == SendOutcome::Refused) {
    // Nothing went and nothing is kept: the player's line stays to try again.
    f->OnSendFailed(vornix::Tr("feedback.not_kept"));
    return;
  }
  // On its way or kept: the message goes back to its opening, so a second tap sends nothing twice.
  if (auto* message = f->message.get()) message->SetText(opening_ + "\n");
  if (outcome == SendOutcome::Sent) {
    f->OnSent();
  } else if (auto* line = status.get()) {
    line->SetText(vornix::Tr(FeedbackFrameTexts::kKept));
    line->color = theme::kSuccess;
  }
}

}  // namespace brainory
