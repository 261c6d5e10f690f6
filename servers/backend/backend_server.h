// SPDX-License-Identifier: MIT
#pragma once
// The game's backend over HTTP: game sessions of races with their questions, players online
// and feedback letters, exactly as the game's client speaks them:
//   POST /api/quiz/addGameSession   AddGameSessionParams  -> GameSessionWithQuestions
//   POST /api/quiz/getGameSession   GetGameSessionParams  -> GameSessionWithQuestions, 404 unknown
//   POST /api/quiz/reportOnline     {"player_name": ...}  -> OnlineCountResponse
//   POST /api/letters/feedback      FeedbackParams        -> {"Result":"ok"}
//   GET  /health                                          -> {"Result":"ok"}, 503 without the database
// Malformed or wrongly typed JSON, or a text holding a NUL, gets 400, a body over the limit 413,
// both with a JSON ErrorResponse, and change nothing. The event loop reads and answers; the
// database work runs on a bounded pool, and a database that is slow or gone earns 503 within
// the database time-out instead of a request that hangs.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "servers/backend/http_server.h"
#include "servers/backend/question_bank.h"
#include "servers/backend/storage.h"

namespace brainory::backend {

struct BackendOptions {
  std::string address = "127.0.0.1";
  int port = 3055;  // 0: any free port
  int threads = 2;  // of the event loop
  HttpLimits limits;
  // Database work: threads (one connection each), how much may wait for them, and how long.
  int databaseThreads = 16;
  std::size_t databaseQueue = 1'000;
  std::chrono::milliseconds databaseTimeout{5'000};
  int sessionExpiryMinutes = 180;
  int onlineMinutes = 5;  // "online" means seen within this many minutes
  // Unix time in milliseconds; tests move it.
  std::function<std::int64_t()> now;
};

class BackendServer {
 public:
  BackendServer(BackendOptions options, std::shared_ptr<Storage> storage, std::shared_ptr<const QuestionBank> questions);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Opens the listening socket; returns its port. Throws when the address cannot be bound.
  int Bind();
  // Serves until Stop (Bind first), then answers what is in flight and returns. Expired sessions
  // and players are swept once a minute.
  void Run();
  // Any thread.
  void Stop();
  // Runs work on the event loop every period while it serves (Bind first).
  void Every(std::chrono::milliseconds period, std::function<void()> work);
  // Its counters in Prometheus' text format; any thread.
  std::string Metrics() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brainory::backend
