// SPDX-License-Identifier: MIT
#pragma once
// The request bodies of the quiz API and its small answers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornix::server_responses {

// "/api/quiz/addGameSession", sent by the race host.
struct AddGameSessionParams {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.Param_AddGameSession";

  std::string hostname;                   // the first racer
  std::vector<std::string> participants;  // every racer, in racer order
  std::int32_t variant = 1;

  template <class V>
  void Visit(V& v) {
    v("hostname", hostname);
    v("participants", participants);
    v("variant", variant);
  }
};

// "/api/quiz/getGameSession", sent by a joining racer.
struct GetGameSessionParams {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.Param_GetGameSession";

  std::string username;
  std::int32_t id = 0;  // the session id the host sent

  template <class V>
  void Visit(V& v) {
    v("username", username);
    v("id", id);
  }
};

// "/api/quiz/reportOnline".
struct ReportOnlineParams {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.Param_ReportOnline";

  std::string player_name;

  template <class V>
  void Visit(V& v) {
    v("player_name", player_name);
  }
};

struct OnlineCountResponse {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.Response_Quiz__OnlineCount";

  std::string Result;
  std::int32_t online = 0;  // players online

  template <class V>
  void Visit(V& v) {
    v("Result", Result);
    v("online", online);
  }
};

struct ErrorResponse {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.Response_Error";

  std::string Result;
  std::string Message;

  template <class V>
  void Visit(V& v) {
    v("Result", Result);
    v("Message", Message);
  }
};

// "/api/letters/feedback": a message to the game's authors.
struct FeedbackParams {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.Param_Feedback";

  std::string source;   // the sending app's tag
  std::int32_t topic = 0;  // the index of the chosen topic
  std::string message;  // trimmed
  std::string email;    // trimmed; empty when none was typed

  template <class V>
  void Visit(V& v) {
    v("source", source);
    v("topic", topic);
    v("message", message);
    v("email", email);
  }
};

}  // namespace vornix::server_responses
