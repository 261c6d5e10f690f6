// SPDX-License-Identifier: MIT
#pragma once
// QuizServer: the quiz API of the backend. One instance lives for the whole run, registered in
// DependencyService at start-up. Every call completes on the main thread and never fails: on any
// failure it logs once and completes with an absent session (or 0 players).
#include <memory>
#include <string>

#include "core/net/game_session.h"
#include "core/net/quiz_requests.h"
#include "core/net/server_client.h"

namespace vornix {

class QuizServer : public ServerClient {
 public:
  using SessionResult = host::AsyncResult<std::shared_ptr<server_responses::GameSessionWithQuestions>>;

  static constexpr std::string_view kAddGameSession = "/api/quiz/addGameSession";
  static constexpr std::string_view kGetGameSession = "/api/quiz/getGameSession";
  static constexpr std::string_view kReportOnline = "/api/quiz/reportOnline";

  // The created session with its questions.
  SessionResult AddGameSessionAndGet(const server_responses::AddGameSessionParams& param) const;
  // The session of that id with its questions.
  SessionResult GetGameSession(const server_responses::GetGameSessionParams& param) const;
  // Players online, as the backend counts them; 0 when the call fails.
  host::AsyncResult<int> OnlineCount(std::string username) const;

  // Why a session cannot be played, or "" when it can: every racer builds its question list from
  // questions_ids, so it must list at least one id and carry a question for each one listed.
  static std::string SessionProblem(const server_responses::GameSessionWithQuestions& session);
};

}  // namespace vornix
