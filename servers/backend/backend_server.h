#pragma once
// The game's backend over HTTP: game sessions of races with their questions, players online
// and feedback letters, exactly as the game's client speaks them:
//   POST /api/quiz/addGameSession   AddGameSessionParams  -> GameSessionWithQuestions
//   POST /api/quiz/getGameSession   GetGameSessionParams  -> GameSessionWithQuestions, 404 unknown
//   POST /api/quiz/reportOnline     {"player_name": ...}  -> OnlineCountResponse
//   POST /api/letters/feedback      FeedbackParams        -> {"Result":"ok"}
// Malformed or wrongly typed JSON gets 400, a body over the limit 413, both with a JSON
// ErrorResponse, and change nothing. A pool of worker threads serves the connections; a client
// that stops sending loses its worker after the read time-out.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "servers/backend/question_bank.h"
#include "servers/backend/storage.h"

namespace brainory::backend {

struct BackendOptions {
  std::string address = "127.0.0.1";
  int port = 3055;  // 0: any free port
  int threads = 64;
  int readTimeoutSeconds = 5;
  int keepAliveSeconds = 5;
  std::size_t maxBodyBytes = 64 * 1024;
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
  // Serves until Stop (Bind first). Expired sessions and players are swept once a minute.
  void Run();
  // Any thread; Run returns once the workers are done.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brainory::backend
