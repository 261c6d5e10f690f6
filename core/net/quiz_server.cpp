// SPDX-License-Identifier: MIT
#include "core/net/quiz_server.h"

#include <unordered_set>

namespace vornix {

using server_responses::GameSessionWithQuestions;

namespace {

// Sends the quiz calls and decides whether a returned session is playable. Both session calls hand
// PostRead this check, which throws a FormatError naming the session id and the reason
// SessionProblem found.
void CheckSession(const GameSessionWithQuestions& session) {
  auto problem = QuizServer::SessionProblem(session);
  if (!problem.empty()) throw formats::FormatError("unplayable game session " + std::to_string(session.id) + ": " + problem);
}

}  // namespace

std::string QuizServer::SessionProblem(const GameSessionWithQuestions& session) {
  if (session.questions_ids.empty()) return "it lists no questions_ids";
  // Questions come in any order and an id may be listed twice: questions_ids 7, 3, 7 with
  // questions 3 and 7 passes, while a listed 9 is reported.
  std::unordered_set<std::int32_t> carried;
  for (auto& q : session.questions) {
    if (!q) return "a question is null";
    carried.insert(q->id);
  }
  for (auto id : session.questions_ids)
    if (!carried.count(id)) return "question " + std::to_string(id) + " is listed but not carried";
  return "";
}

QuizServer::SessionResult QuizServer::AddGameSessionAndGet(const server_responses::AddGameSessionParams& param) const {
  return PostRead<GameSessionWithQuestions>(kAddGameSession, BodyOf(param), CheckSession);
}

QuizServer::SessionResult QuizServer::GetGameSession(const server_responses::GetGameSessionParams& param) const {
  return PostRead<GameSessionWithQuestions>(kGetGameSession, BodyOf(param), CheckSession);
}

host::AsyncResult<int> QuizServer::OnlineCount(std::string username) const {
  server_responses::ReportOnlineParams param;
  param.player_name = std::move(username);
  host::AsyncResult<int> count;
  Post<server_responses::OnlineCountResponse>(kReportOnline, param).Then(
      [count](const std::shared_ptr<server_responses::OnlineCountResponse>& answer) {
        // An absent answer counts as 0, so the caller gets a number either way.
        count.Set(answer ? answer->online : 0);
      });
  return count;
}

}  // namespace vornix
