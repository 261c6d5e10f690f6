// SPDX-License-Identifier: MIT
#include "servers/backend/backend_server.h"

#include <chrono>
#include <map>

#include "core/formats/json/json_record.h"
#include "core/net/game_session.h"
#include "core/net/quiz_requests.h"
#include "host/base/date_time.h"
#include "host/base/text.h"
#include "servers/backend/backend_metrics.h"
#include "servers/backend/work_pool.h"
#include "servers/common/server_log.h"

namespace brainory::backend {

namespace sr = vornix::server_responses;

namespace {

// A request the server refuses, with its status and the reason the client reads.
struct Refusal {
  // Thrown rather than returned: a route throws it on the loop, its Work on a pool thread, and
  // Handle catches it in both places.
  int status;
  std::string message;
};

std::int64_t SystemNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Ticks count from the year 1, so Unix time 0 gives kUnixEpochTicks itself and each further
// millisecond adds TicksPerMillisecond.
host::DateTime FromUnixMs(std::int64_t ms) {
  constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 in ticks
  return host::DateTime(kUnixEpochTicks + ms * host::TimeSpan::TicksPerMillisecond, host::DateTimeKind::Utc);
}

HttpResponse Json(int status, std::string body) { return {status, std::move(body)}; }

HttpResponse Error(int status, std::string_view message) {
  sr::ErrorResponse error;
  error.Result = "error";
  error.Message = std::string(message);
  return Json(status, vornix::json::Write(error));
}

// Turns the reader's FormatError into the Refusal that Handle catches while a route is still on
// the loop, with the reader's message as the reason.
template <class Param>
Param ReadBody(const std::string& body) {
  try {
    return vornix::json::Read<Param>(body);
  } catch (const vornix::formats::FormatError& e) {
    throw Refusal{400, e.what()};
  }
}

// PostgreSQL cuts a text at a NUL and SQLite keeps it whole: neither stores one.
void RefuseNul(std::string_view field, const std::string& text) {
  // std::string knows its length, so a NUL in the middle is found too. The message names the field
  // and leaves its text out.
  if (text.find('\0') != std::string::npos) throw Refusal{400, std::string(field) + " holds a NUL character"};
}

}  // namespace

// A request is served in two steps. Its route, called on the event loop, parses and checks the
// body and throws a Refusal if it will not do; what it returns is a Work that a pool thread later
// runs against the storage. A Work must own all it uses, as the closures below do by capturing
// values: the body is only a reference, and the request is gone once Handle returns.
struct BackendServer::Impl {
  // The part of a request that waits for the database, run on the pool.
  using Work = std::function<HttpResponse()>;

  BackendOptions options;
  std::shared_ptr<Storage> storage;
  std::shared_ptr<const QuestionBank> questions;
  // Filled in the constructor before the HTTP server exists and only read afterwards, so the
  // loop's threads look paths up without a lock.
  std::map<std::string, std::function<Work(const std::string& body)>, std::less<>> routes;
  // Members are destroyed in reverse order: this, the storage and the questions outlive the pool,
  // whose jobs use them.
  std::unique_ptr<BackendMetrics> metrics;
  // Declared before the HTTP server: it is closed after the last answer has gone.
  std::unique_ptr<WorkPool> pool;
  std::unique_ptr<HttpServer> http;

  // Wall-clock time, for what is stored and compared with stored rows. How long an answer took is
  // measured on the steady clock in Handle, which a change of the system time does not disturb.
  std::int64_t Now() const { return options.now ? options.now() : SystemNowMs(); }
  // Widened before multiplying: the longest session expiry the settings allow, 525,600 minutes, is
  // 31,536,000,000 ms, far beyond a 32-bit int.
  std::int64_t MinutesMs(int minutes) const { return std::int64_t{minutes} * 60'000; }

  HttpResponse Refused(std::string_view path, const Refusal& r) const {
    servers::Log(host::LogLevel::Warning, "backend: refused " + std::to_string(r.status),
                 "backend: " + std::string(path) + " refused with " + std::to_string(r.status));
    return Error(r.status, r.message);
  }

  // On the loop: the body is read and checked here, the rest waits for the pool.
  void Handle(HttpRequest request, HttpServer::Reply answer) {
    // "/health?x=1" becomes "/health"; without a '?' find gives npos and the whole target is kept.
    std::string path = request.target.substr(0, request.target.find('?'));
    std::size_t endpoint = metrics->Endpoint(path);
    // Must be called exactly once for a request: the HTTP server's coroutine waits for it and its
    // completion handler is used up by the first call. The clock starts here, so the time spent
    // queued for the pool counts as well.
    auto reply = [this, endpoint, answer = std::move(answer), started = std::chrono::steady_clock::now()](
                     HttpResponse r) {
      metrics->Count(endpoint, r.status);
      metrics->Took(endpoint, std::chrono::steady_clock::now() - started);
      answer(std::move(r));
    };
    Work work;
    if (path == "/health" && request.method == "GET") {
      work = [this] { return Health(); };
    } else {
      auto route = routes.find(path);
      // A known path with the wrong method gets the same 404 as an unknown one, and so does
      // /health with anything but GET.
      if (request.method != "POST" || route == routes.end()) return reply(Refused(path, {404, "no such path"}));
      try {
        // Checked before Submit, so a malformed body takes no place in the database queue.
        work = route->second(request.body);
      } catch (const Refusal& r) {
        return reply(Refused(path, r));
      }
    }
    auto deadline = WorkPool::Clock::now() + options.databaseTimeout;
    // reply and path are captured by copy because the line after Submit still needs them when the
    // pool does not take the job.
    bool taken = pool->Submit(deadline, [this, work, reply, path](bool late) {
      // A late job skips work(), so a request answered as busy here has stored nothing.
      if (late) return reply(Busy(path));
      try {
        reply(work());
      } catch (const Refusal& r) {
        // Refusal does not derive from std::exception, so it needs a clause of its own. It comes
        // from a session not found (404) or questions no longer in the pack (410).
        reply(Refused(path, r));
      } catch (const StorageError& e) {
        metrics->DatabaseError();
        // The details go to the log; the client reads a fixed text.
        servers::Log(host::LogLevel::Error, "backend: storage failed", "backend: " + path + ": " + e.what());
        reply(Error(503, "the storage is unavailable"));
      } catch (const std::exception& e) {
        servers::Log(host::LogLevel::Error, "backend: failed", "backend: " + path + " failed: " + e.what());
        reply(Error(500, "internal error"));
      }
    });
    if (!taken) reply(Busy(path));
  }

  HttpResponse Busy(const std::string& path) const {
    servers::Log(host::LogLevel::Warning, "backend: database busy",
                 "backend: " + path + ": the database did not take the request in time");
    return Error(503, "the storage is busy");
  }

  // Shared by adding and fetching, so both send a session in the same form. questions follows the
  // order of questions_ids, and the three dates are all the creation time.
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

  // For a load balancer's checks: the database answers a read (ids start at 1, so none is found)
  // through the same pool as every request; 503 when it does not.
  HttpResponse Health() {
    // The result is dropped; what counts is whether the call throws, since Handle turns a
    // StorageError into the 503.
    storage->GetSession(0, 0);
    return Json(200, R"({"Result":"ok"})");
  }

  Work AddGameSession(const std::string& body) {
    auto p = ReadBody<sr::AddGameSessionParams>(body);
    if (p.participants.empty()) throw Refusal{400, "participants lists no player"};
    if (p.variant != 1) throw Refusal{400, "unknown variant " + std::to_string(p.variant)};
    RefuseNul("hostname", p.hostname);
    for (auto& name : p.participants) RefuseNul("participants", name);
    return [this, p = std::move(p)] {
      StoredSession s;
      s.hostname = p.hostname;
      s.participants = p.participants;
      s.variant = p.variant;
      s.questionIds = questions->Draw(QuestionBank::kSessionQuestions);
      // Taken when the work runs, so time spent in the queue does not shorten the session's life.
      s.createdMs = Now();
      // The storage hands out the id, which must be set before Answer copies it into the reply.
      s.id = storage->AddSession(s);
      return Json(200, vornix::json::Write(Answer(s)));
    };
  }

  Work GetGameSession(const std::string& body) {
    auto p = ReadBody<sr::GetGameSessionParams>(body);
    RefuseNul("username", p.username);
    return [this, id = p.id] {
      // With the default 180 minutes the cutoff lies 10,800,000 ms back. An expired session and an
      // unknown id get the same 404.
      auto s = storage->GetSession(id, Now() - MinutesMs(options.sessionExpiryMinutes));
      if (!s) throw Refusal{404, "no game session " + std::to_string(id)};
      return Json(200, vornix::json::Write(Answer(*s)));
    };
  }

  Work ReportOnline(const std::string& body) {
    auto p = ReadBody<sr::ReportOnlineParams>(body);
    if (host::text::IsNullOrWhiteSpace(p.player_name)) throw Refusal{400, "player_name is empty"};
    RefuseNul("player_name", p.player_name);
    return [this, name = p.player_name] {
      std::int64_t now = Now();
      sr::OnlineCountResponse out;
      out.Result = "ok";
      // One reading of the clock serves as both the report's time and the base of the cutoff,
      // 300,000 ms earlier by default, so the player just reported falls inside the window.
      out.online = storage->ReportOnline(name, now, now - MinutesMs(options.onlineMinutes));
      return Json(200, vornix::json::Write(out));
    };
  }

  Work Feedback(const std::string& body) {
    auto p = ReadBody<sr::FeedbackParams>(body);
    // Only the message is required; source and email may be empty.
    if (host::text::IsNullOrWhiteSpace(p.message)) throw Refusal{400, "message is empty"};
    RefuseNul("source", p.source);
    RefuseNul("message", p.message);
    RefuseNul("email", p.email);
    return [this, p = std::move(p)] {
      storage->AddLetter({p.source, p.topic, p.message, p.email, Now()});
      return Json(200, R"({"Result":"ok"})");
    };
  }

  // Runs on the pool because the storage call would hold up the loop. The late flag is ignored,
  // since a delayed sweep is still useful, and so is a refused Submit: the next minute's tick
  // tries again.
  void Sweep() {
    pool->Submit(WorkPool::Clock::now() + std::chrono::minutes(1), [this](bool) {
      try {
        std::int64_t now = Now();
        int gone = storage->Expire(now - MinutesMs(options.sessionExpiryMinutes), now - MinutesMs(options.onlineMinutes));
        if (gone > 0) servers::LogInfo("backend: " + std::to_string(gone) + " expired game sessions removed");
      } catch (const StorageError& e) {
        metrics->DatabaseError();
        servers::Log(host::LogLevel::Error, "backend: sweep failed",
                     std::string("backend: sweeping expired rows failed: ") + e.what());
      }
    });
  }
};

namespace {

// Reasons for requests the HTTP layer refuses by itself; the constructor's callback sends these in
// place of the text that layer passes.
const char* StatusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

}  // namespace

BackendServer::BackendServer(BackendOptions options, std::shared_ptr<Storage> storage,
                             std::shared_ptr<const QuestionBank> questions)
    : impl_(std::make_unique<Impl>()) {
  auto& d = *impl_;
  // The parameters are moved from here on, so the pool and the HTTP server below are built from
  // d.options.
  d.options = std::move(options);
  d.storage = std::move(storage);
  d.questions = std::move(questions);
  // A plain pointer is enough for the callbacks: the Impl stays at one place on the heap and owns
  // the members that hold them.
  Impl* self = impl_.get();
  d.routes = {
      {"/api/quiz/addGameSession", [self](auto& body) { return self->AddGameSession(body); }},
      {"/api/quiz/getGameSession", [self](auto& body) { return self->GetGameSession(body); }},
      {"/api/quiz/reportOnline", [self](auto& body) { return self->ReportOnline(body); }},
      {"/api/letters/feedback", [self](auto& body) { return self->Feedback(body); }},
  };
  std::vector<std::string> endpoints;
  // The four routes and /health take 5 of the 8 places BackendMetrics has (kMaxEndpoints); new
  // routes have to fit in the rest.
  for (auto& [path, route] : d.routes) endpoints.push_back(path);
  endpoints.push_back("/health");  // a load balancer's checks, apart from the players' requests
  d.metrics = std::make_unique<BackendMetrics>(std::move(endpoints));
  d.pool = std::make_unique<WorkPool>(d.options.databaseThreads, d.options.databaseQueue);
  d.http = std::make_unique<HttpServer>(
      d.options.address, d.options.port, d.options.limits, d.options.threads,
      [self](HttpRequest request, HttpServer::Reply reply) { self->Handle(std::move(request), std::move(reply)); },
      [self](int status, std::string_view) {
        // No path was read, so the request counts as "other", and no time is recorded for it.
        self->metrics->Count(self->metrics->Other(), status);
        return Error(status, StatusText(status));
      });
}

// Stop only asks the loop to end and does not wait for it, so Run must have returned before the
// server is destroyed.
BackendServer::~BackendServer() { Stop(); }

int BackendServer::Bind() { return impl_->http->Bind(); }

void BackendServer::Run() {
  auto& d = *impl_;
  // Every waits a full period before its first call, so this sweep clears at once what expired
  // while the server was down.
  d.Sweep();
  d.http->Every(std::chrono::minutes(1), [&d] { d.Sweep(); });
  d.http->Every(std::chrono::seconds(1), [] { servers::FlushLog(); });
  d.http->Run();
  // The loop's flush no longer ticks; this one writes what was logged while it wound down.
  servers::FlushLog();
}

void BackendServer::Stop() {
  if (impl_) impl_->http->Stop();
}

// The work shares the loop's threads with the connections, so it should be short and not block.
void BackendServer::Every(std::chrono::milliseconds period, std::function<void()> work) {
  impl_->http->Every(period, std::move(work));
}

std::string BackendServer::Metrics() const { return impl_->metrics->Text(impl_->http->Connections()); }

}  // namespace brainory::backend
