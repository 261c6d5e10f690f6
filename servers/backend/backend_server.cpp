#include "servers/backend/backend_server.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "core/formats/json/json_record.h"
#include "core/net/game_session.h"
#include "core/net/quiz_requests.h"
#include "host/base/date_time.h"
#include "host/base/log.h"
#include "host/base/text.h"
#include "servers/backend/http_setup.h"

namespace brainory::backend {

namespace sr = vornix::server_responses;

namespace {

// A request the server refuses, with its status and the reason the client reads.
struct Refusal {
  int status;
  std::string message;
};

std::int64_t SystemNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

host::DateTime FromUnixMs(std::int64_t ms) {
  constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 in ticks
  return host::DateTime(kUnixEpochTicks + ms * host::TimeSpan::TicksPerMillisecond, host::DateTimeKind::Utc);
}

void SendJson(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "application/json; charset=utf-8");
}

void SendError(httplib::Response& res, int status, const std::string& message) {
  sr::ErrorResponse error;
  error.Result = "error";
  error.Message = message;
  SendJson(res, status, vornix::json::Write(error));
}

const char* StatusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

template <class Param>
Param ReadBody(const httplib::Request& req) {
  try {
    return vornix::json::Read<Param>(req.body);
  } catch (const vornix::formats::FormatError& e) {
    throw Refusal{400, e.what()};
  }
}

}  // namespace

struct BackendServer::Impl {
  BackendOptions options;
  std::shared_ptr<Storage> storage;
  std::shared_ptr<const QuestionBank> questions;
  httplib::Server http;
  int port = -1;

  std::mutex sweepMutex;
  std::condition_variable sweepWake;
  bool stopping = false;
  // Stop may come before the library listens, when its own stop would do nothing.
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> serving{false};

  std::int64_t Now() const { return options.now ? options.now() : SystemNowMs(); }
  std::int64_t MinutesMs(int minutes) const { return std::int64_t{minutes} * 60'000; }

  // Runs a handler: refusals and storage failures become JSON errors; nothing from the body is logged.
  template <class F>
  httplib::Server::Handler Endpoint(F handler) {
    return [this, handler](const httplib::Request& req, httplib::Response& res) {
      try {
        handler(req, res);
      } catch (const Refusal& r) {
        host::Log::Warning("backend: " + req.path + " refused with " + std::to_string(r.status));
        SendError(res, r.status, r.message);
      } catch (const StorageError& e) {
        host::Log::Error("backend: " + req.path + ": " + e.what());
        SendError(res, 503, "the storage is unavailable");
      }
    };
  }

  sr::GameSessionWithQuestions Answer(const StoredSession& s) const {
    sr::GameSessionWithQuestions out;
    out.id = s.id;
    out.source = "brainory";
    out.title = "race";
    out.dt_insert = out.dt_update = out.dt_checked = FromUnixMs(s.createdMs);
    out.hostname = s.hostname;
    out.participants = s.participants;
    out.questions_ids = s.questionIds;
    for (auto id : s.questionIds) {
      auto q = questions->Find(id);
      // The pack changed since the session was made: never send an id without its question.
      if (!q) throw Refusal{410, "the questions of session " + std::to_string(s.id) + " are no longer served"};
      out.questions.push_back(std::make_shared<sr::ListQuestion>(*q));
    }
    return out;
  }

  void AddGameSession(const httplib::Request& req, httplib::Response& res) {
    auto p = ReadBody<sr::AddGameSessionParams>(req);
    if (p.participants.empty()) throw Refusal{400, "participants lists no player"};
    if (p.variant != 1) throw Refusal{400, "unknown variant " + std::to_string(p.variant)};
    StoredSession s;
    s.hostname = p.hostname;
    s.participants = p.participants;
    s.variant = p.variant;
    s.questionIds = questions->Draw(QuestionBank::kSessionQuestions);
    s.createdMs = Now();
    s.id = storage->AddSession(s);
    SendJson(res, 200, vornix::json::Write(Answer(s)));
  }

  void GetGameSession(const httplib::Request& req, httplib::Response& res) {
    auto p = ReadBody<sr::GetGameSessionParams>(req);
    auto s = storage->GetSession(p.id, Now() - MinutesMs(options.sessionExpiryMinutes));
    if (!s) throw Refusal{404, "no game session " + std::to_string(p.id)};
    SendJson(res, 200, vornix::json::Write(Answer(*s)));
  }

  void ReportOnline(const httplib::Request& req, httplib::Response& res) {
    auto p = ReadBody<sr::ReportOnlineParams>(req);
    if (host::text::IsNullOrWhiteSpace(p.player_name)) throw Refusal{400, "player_name is empty"};
    std::int64_t now = Now();
    sr::OnlineCountResponse out;
    out.Result = "ok";
    out.online = storage->ReportOnline(p.player_name, now, now - MinutesMs(options.onlineMinutes));
    SendJson(res, 200, vornix::json::Write(out));
  }

  void Feedback(const httplib::Request& req, httplib::Response& res) {
    auto p = ReadBody<sr::FeedbackParams>(req);
    if (host::text::IsNullOrWhiteSpace(p.message)) throw Refusal{400, "message is empty"};
    storage->AddLetter({p.source, p.topic, p.message, p.email, Now()});
    SendJson(res, 200, R"({"Result":"ok"})");
  }

  void SweepLoop() {
    std::unique_lock lock(sweepMutex);
    while (!stopping) {
      lock.unlock();
      try {
        std::int64_t now = Now();
        int gone = storage->Expire(now - MinutesMs(options.sessionExpiryMinutes), now - MinutesMs(options.onlineMinutes));
        if (gone > 0) host::Log::Info("backend: " + std::to_string(gone) + " expired game sessions removed");
      } catch (const StorageError& e) {
        host::Log::Error(std::string("backend: sweeping expired rows failed: ") + e.what());
      }
      lock.lock();
      sweepWake.wait_for(lock, std::chrono::minutes(1), [this] { return stopping; });
    }
  }
};

BackendServer::BackendServer(BackendOptions options, std::shared_ptr<Storage> storage,
                             std::shared_ptr<const QuestionBank> questions)
    : impl_(std::make_unique<Impl>()) {
  auto& d = *impl_;
  d.options = std::move(options);
  d.storage = std::move(storage);
  d.questions = std::move(questions);
  auto& http = d.http;
  ApplyServerOptions(http, d.options);

  Impl* self = impl_.get();
  http.Post("/api/quiz/addGameSession", d.Endpoint([self](auto& q, auto& r) { self->AddGameSession(q, r); }));
  http.Post("/api/quiz/getGameSession", d.Endpoint([self](auto& q, auto& r) { self->GetGameSession(q, r); }));
  http.Post("/api/quiz/reportOnline", d.Endpoint([self](auto& q, auto& r) { self->ReportOnline(q, r); }));
  http.Post("/api/letters/feedback", d.Endpoint([self](auto& q, auto& r) { self->Feedback(q, r); }));
  // Statuses the library sets itself (unknown path 404, too large 413, bad request 400) get the
  // same JSON error as the handlers' own.
  http.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        SendError(res, res.status, StatusText(res.status));
        return httplib::Server::HandlerResponse::Handled;
      }));
  http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown failure";
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    host::Log::Error("backend: " + req.path + " failed: " + what);
    SendError(res, 500, "internal error");
  });
}

BackendServer::~BackendServer() { Stop(); }

int BackendServer::Bind() {
  auto& d = *impl_;
  if (d.options.port == 0) {
    d.port = d.http.bind_to_any_port(d.options.address);
  } else {
    d.port = d.http.bind_to_port(d.options.address, d.options.port) ? d.options.port : -1;
  }
  if (d.port <= 0)
    throw std::runtime_error("cannot listen on " + d.options.address + ":" + std::to_string(d.options.port));
  return d.port;
}

void BackendServer::Run() {
  auto& d = *impl_;
  {
    std::lock_guard lock(d.sweepMutex);
    d.stopping = false;
  }
  std::thread sweeper([&d] { d.SweepLoop(); });
  d.serving = true;
  if (!d.stopRequested) d.http.listen_after_bind();
  d.serving = false;
  {
    std::lock_guard lock(d.sweepMutex);
    d.stopping = true;
  }
  d.sweepWake.notify_all();
  sweeper.join();
}

void BackendServer::Stop() {
  if (!impl_) return;
  auto& d = *impl_;
  d.stopRequested = true;
  while (d.serving && !d.http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  d.http.stop();
}

}  // namespace brainory::backend
