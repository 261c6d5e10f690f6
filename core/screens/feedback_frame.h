// SPDX-License-Identifier: MIT
#pragma once
// FeedbackFrame: the panel in which the player writes to the game's authors: a topic from a
// drop-down list, a message and an optional e-mail address, posted to the backend's feedback
// endpoint. The scene sets up the widgets and binds its reactions to the two events.
#include <string>
#include <string_view>

#include "core/ui/frame.h"
#include "core/ui/game_manager.h"
#include "host/scene/controls.h"

namespace vornix::feedback {

// Handlers take the failure's message.
using TextEvent = host::Event<const std::string&>;

class FeedbackFrame : public Frame, public ManagerLoadedListener {
 public:
  static constexpr std::string_view kFeedbackPath = "/api/letters/feedback";
  static constexpr std::size_t kMinMessageLength = 6;  // UTF-16 units, after trimming
  static constexpr std::string_view kSource = "brainory";

  host::Ref<host::Dropdown> dropdown;      // the selected index is sent as the topic
  host::Ref<host::InputField> message;
  host::Ref<host::InputField> inputEmail;  // may stay empty
  host::Ref<host::Button> submit;          // not interactive while a message is on its way
  host::Event<> OnSent;
  TextEvent OnSendFailed;
  std::string mSource{kSource};
  GameManager* manager = nullptr;

  // In place at once, drawn above its siblings.
  void Show();
  void ManagerLoaded(GameManager* gameManager) override { manager = gameManager; }
  // The send button's action: too short a message only puts the cursor into it.
  void Submit();
  // The text cursor into the message input.
  void Focus();

 protected:
  // Posts the message; raises OnSent or OnSendFailed (after logging) and makes the
  // button interactive again. The typed texts stay either way.
  void UploadAsync(int topic, std::string text, std::string email);

 private:
  void Finish(std::exception_ptr failure);
};

}  // namespace vornix::feedback
