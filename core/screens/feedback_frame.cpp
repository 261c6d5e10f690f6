// SPDX-License-Identifier: MIT
#include "core/screens/feedback_frame.h"

#include "core/net/quiz_server.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"
#include "host/base/text.h"

namespace vornix::feedback {

void FeedbackFrame::Show() {
  Frame::Show(defaultTransitionDirection, 0);
  Owner()->SetAsLastSibling();
}

void FeedbackFrame::Focus() {
  if (auto* input = message.get()) input->ActivateInputField();
}

void FeedbackFrame::Submit() {
  int topic = dropdown ? dropdown->Value() : 0;
  std::string text = message ? host::text::Trim(message->GetText()) : std::string();
  std::string email = inputEmail ? host::text::Trim(inputEmail->GetText()) : std::string();
  if (host::text::Length(text) < kMinMessageLength) {
    Focus();
    return;
  }
  if (submit) submit->interactable = false;
  UploadAsync(topic, std::move(text), std::move(email));
}

void FeedbackFrame::UploadAsync(int topic, std::string text, std::string email) {
  auto server = DependencyService::GetInstance<QuizServer>();
  if (!server) {
    Finish(std::make_exception_ptr(std::runtime_error("DependencyService > QQuizServer not Found!")));
    return;
  }
  server_responses::FeedbackParams body;
  body.source = mSource;
  body.topic = topic;
  body.message = std::move(text);
  body.email = std::move(email);
  // A Ref, not a routine: the answer must reach the frame even if it was hidden meanwhile, and
  // must not reach it once it is destroyed.
  host::Ref<FeedbackFrame> self(this);
  server->PostSettled(kFeedbackPath, body).Then([self](const std::exception_ptr& failure) {
    if (auto* frame = self.get()) frame->Finish(failure);
  });
}

void FeedbackFrame::Finish(std::exception_ptr failure) {
  if (submit) submit->interactable = true;
  if (!failure) {
    OnSent();
    return;
  }
  std::string what;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown failure";
  }
  // The texts themselves are the player's: they stay out of the log.
  host::Log::Error("FeedbackFrame > sending failed: " + what);
  OnSendFailed(what);
}

}  // namespace vornix::feedback
