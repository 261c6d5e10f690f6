// SPDX-License-Identifier: MIT
#pragma once
// The feedback frame's scene: a dimmed backdrop over its parent, a card with the topic list, the
// message, the e-mail address, a status line and the send and close buttons.
#include <string>
#include <vector>

#include "core/screens/feedback_frame.h"

namespace brainory {

// Object names and paths, relative to the frame's parent.
struct FeedbackFrameNames {
  static constexpr const char* kFrame = "Frame_Feedback";
  static constexpr const char* kPanel = "Frame_Feedback/Panel";
  static constexpr const char* kTopic = "Frame_Feedback/Panel/Topic";
  static constexpr const char* kMessage = "Frame_Feedback/Panel/Message";
  static constexpr const char* kEmail = "Frame_Feedback/Panel/Email";
  static constexpr const char* kStatus = "Frame_Feedback/Panel/Status";
  static constexpr const char* kSend = "Frame_Feedback/Panel/Buttons/Send";
  static constexpr const char* kClose = "Frame_Feedback/Panel/Buttons/Close";
};

// The keys of its interface texts.
struct FeedbackFrameTexts {
  static constexpr const char* kTitle = "feedback.title";
  static constexpr const char* kTopicLabel = "feedback.topic";
  static constexpr const char* kMessagePlaceholder = "feedback.message";
  static constexpr const char* kEmailPlaceholder = "feedback.email";
  static constexpr const char* kSend = "feedback.send";
  static constexpr const char* kClose = "feedback.close";
  static constexpr const char* kSent = "feedback.sent";
  static constexpr const char* kFailed = "feedback.failed";  // {0}: why
  static constexpr const char* kKept = "feedback.kept";
  static constexpr const char* kQuestionTopic = "feedback.topic.question";
  // The topics' keys in the list's order: the index is what the backend gets.
  static const std::vector<std::string>& TopicKeys();
  // Their texts in the interface language.
  static std::vector<std::string> Topics();
};

// Builds the frame under the parent (the scene's root when null) and wires its widgets and
// reactions. Call inside a Scene::BuildScope.
host::Ref<vornix::feedback::FeedbackFrame> BuildFeedbackFrame(host::GameObject* parent);

}  // namespace brainory
