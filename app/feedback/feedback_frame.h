#pragma once
// The feedback frame's scene: a dimmed backdrop over its parent, a card with the topic list, the
// message, the e-mail address, a status line and the send and close buttons.
#include "core/feedback/q_feedback_frame.h"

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

struct FeedbackFrameTexts {
  static constexpr const char* kTitle = "Напишите нам";
  static constexpr const char* kTopicLabel = "Тема";
  static constexpr const char* kMessagePlaceholder = "Ваше сообщение (не короче 6 символов)";
  static constexpr const char* kEmailPlaceholder = "E-mail для ответа (необязательно)";
  static constexpr const char* kSend = "Отправить";
  static constexpr const char* kClose = "Закрыть";
  static constexpr const char* kSent = "Спасибо! Сообщение отправлено.";
  static constexpr const char* kFailed = "Не удалось отправить: ";
  static constexpr const char* kQuestionTopic = "Ошибка в вопросе";
  static const std::vector<std::string>& Topics();
};

// Builds the frame under the parent (the scene's root when null) and wires its widgets and
// reactions. Call inside a Scene::BuildScope.
host::Ref<vornix::feedback::QFeedbackFrame> BuildFeedbackFrame(host::GameObject* parent);

}  // namespace brainory
