// SPDX-License-Identifier: MIT
#include "servers/backend/backend_settings.h"

#include "host/scene/assets.h"
#include "servers/common/server_log.h"
#include "servers/common/server_settings.h"

namespace brainory::backend {

namespace {

// Each name is used by both the help list and SetupFromSettings, and the constant keeps the two
// spellings the same. The defaults are not shared that way: the help texts state them in words, so
// a changed default has to be changed there too.
constexpr const char* kAddress = "backend_address";
constexpr const char* kPort = "backend_port";
constexpr const char* kDatabase = "backend_database";
constexpr const char* kDatabasePassword = "backend_database_password";
constexpr const char* kQuestionPack = "backend_question_pack";
constexpr const char* kSessionExpiry = "backend_session_expiry_minutes";
constexpr const char* kOnlineMinutes = "backend_online_minutes";
constexpr const char* kThreads = "backend_threads";
constexpr const char* kConnections = "backend_database_connections";
constexpr const char* kDatabaseTimeout = "backend_database_timeout_seconds";
constexpr const char* kDatabaseQueue = "backend_database_queue";
constexpr const char* kMaxConnections = "backend_max_connections";
constexpr const char* kMaxHeaderBytes = "backend_max_header_bytes";
constexpr const char* kMaxHeaderFields = "backend_max_header_fields";
constexpr const char* kMaxBodyBytes = "backend_max_body_bytes";
constexpr const char* kHeaderSeconds = "backend_header_seconds";
constexpr const char* kBodySeconds = "backend_body_seconds";
constexpr const char* kKeepAliveSeconds = "backend_keep_alive_seconds";
constexpr const char* kRequestsPerConnection = "backend_requests_per_connection";
constexpr const char* kMetricsAddress = "backend_metrics_address";

// Reads a time in seconds, fractions allowed, and returns whole milliseconds, cutting off the
// rest: 0.25 gives 250 ms and 1.2345 gives 1234 ms. The fallback goes the other way, 5,000 ms
// being offered as 5.0. The lower bound of 0.1 rules out a zero time-out, which would expire at
// once.
std::chrono::milliseconds Seconds(const vornix::Settings& s, const char* name, std::chrono::milliseconds fallback,
                                  double max) {
  double seconds = servers::Real(s, name, static_cast<double>(fallback.count()) / 1000, 0.1, max);
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

}  // namespace

// Built on the first call and kept for the life of the program, so callers may hold on to the
// reference. The assets folder is a run setting shared with other programs; it is listed here
// because the question pack's default depends on it.
const std::vector<vornix::SettingHelp>& BackendSettings() {
  static const std::vector<vornix::SettingHelp> settings = {
      {kAddress, "address to listen on (default 127.0.0.1, loopback only)"},
      {kPort, "port to listen on (default 3055)"},
      {kDatabase, "SQLite file, or a PostgreSQL URL (postgresql://...) or keyword string (default: backend.sqlite in the data folder)"},
      {kDatabasePassword, "PostgreSQL password (file or environment only; PGPASSWORD and ~/.pgpass work too)"},
      {kQuestionPack, "compiled question pack sessions draw from (default: z1.compiled of the assets folder)"},
      {kSessionExpiry, "minutes a game session can be fetched (default 180)"},
      {kOnlineMinutes, "minutes a reporting player counts as online (default 5)"},
      {kThreads, "threads of the event loop that serves the connections (default 2)"},
      {kConnections, "database connections, each with a thread of its own (default 16)"},
      {kDatabaseTimeout, "seconds a database call may take, to connect or to answer; then 503 (default 5)"},
      {kDatabaseQueue, "requests that may wait for a database connection; more get 503 (default 1000)"},
      {kMaxConnections, "connections open at once; more are turned away with 503 (default 10000)"},
      {kMaxHeaderBytes, "bytes of a request's header (default 8192)"},
      {kMaxHeaderFields, "fields of a request's header (default 100)"},
      {kMaxBodyBytes, "bytes of a request's body, in any transfer encoding (default 65536)"},
      {kHeaderSeconds, "seconds a client may take to send a request's header (default 10)"},
      {kBodySeconds, "seconds a client may take to send a request's body, or to take an answer (default 10)"},
      {kKeepAliveSeconds, "seconds a kept connection may wait for its next request (default 10)"},
      {kRequestsPerConnection, "requests served on one connection before it is closed (default 1000)"},
      {kMetricsAddress, "HOST:PORT to serve metrics on in Prometheus' text format, at /metrics (default: none)"},
      vornix::RunSetting(vornix::Settings::AssetsFolder),
  };
  return settings;
}

BackendSetup SetupFromSettings(const vornix::Settings& s) {
  BackendSetup setup;
  // References into setup, so what is assigned through o and l lands in the result. The storage
  // options further down are copied from o and have to come after it is filled.
  auto& o = setup.server;
  auto& l = o.limits;
  o.address = s.Get(kAddress, "127.0.0.1");
  // 0 is allowed and lets the system pick a free port, which Bind then returns.
  o.port = static_cast<int>(servers::Whole(s, kPort, 3055, 0, 65535));
  // At most a year, 525,600 minutes; the online window below is capped at a day, 1,440 minutes.
  o.sessionExpiryMinutes = static_cast<int>(servers::Whole(s, kSessionExpiry, 180, 1, 60 * 24 * 365));
  o.onlineMinutes = static_cast<int>(servers::Whole(s, kOnlineMinutes, 5, 1, 60 * 24));
  o.threads = static_cast<int>(servers::Whole(s, kThreads, 2, 1, 256));
  o.databaseThreads = static_cast<int>(servers::Whole(s, kConnections, 16, 1, 1024));
  // The fallback is the value the option already holds, so this default lives in BackendOptions,
  // and those of the three connection times below in HttpLimits. The database may be given up to
  // 600 seconds, a connection's times up to an hour.
  o.databaseTimeout = Seconds(s, kDatabaseTimeout, o.databaseTimeout, 600);
  o.databaseQueue = static_cast<std::size_t>(servers::Whole(s, kDatabaseQueue, 1000, 1, 1'000'000));
  l.maxConnections = static_cast<std::size_t>(servers::Whole(s, kMaxConnections, 10'000, 1, 1'000'000));
  // From 1 KiB to 1 MiB (1 << 20 is 1,048,576). The HTTP server narrows this value to 32 bits for
  // its parser, so the upper bound must stay within that.
  l.maxHeaderBytes = static_cast<std::size_t>(servers::Whole(s, kMaxHeaderBytes, 8192, 1024, 1 << 20));
  l.maxHeaderFields = static_cast<std::size_t>(servers::Whole(s, kMaxHeaderFields, 100, 8, 10'000));
  // 65,536 bytes by default and at most 64 MiB (64 << 20 is 67,108,864). A body is held in memory
  // as a whole, so this limit times the open connections bounds what bodies can take.
  l.maxBodyBytes = static_cast<std::size_t>(servers::Whole(s, kMaxBodyBytes, 64 * 1024, 1024, 64 << 20));
  l.headerTime = Seconds(s, kHeaderSeconds, l.headerTime, 3600);
  l.bodyTime = Seconds(s, kBodySeconds, l.bodyTime, 3600);
  l.keepAliveTime = Seconds(s, kKeepAliveSeconds, l.keepAliveTime, 3600);
  l.maxRequestsPerConnection = static_cast<std::size_t>(servers::Whole(s, kRequestsPerConnection, 1000, 1, 1'000'000'000));
  // As many connections as pool threads, so that each thread can have one of its own.
  setup.storage.connections = o.databaseThreads;
  // One setting bounds both the wait for a pool thread and the storage's own calls.
  setup.storage.timeout = o.databaseTimeout;
  setup.storage.password = s.Get(kDatabasePassword);
  setup.storage.database = s.Get(kDatabase);
  // A setting given as empty counts as not given, here and for the question pack below.
  if (setup.storage.database.empty()) setup.storage.database = (vornix::DefaultDesktopDataFolder() / "backend.sqlite").string();
  std::string pack = s.Get(kQuestionPack);
  // The pack's own setting wins; next comes z1.compiled in the assets folder setting, and last the
  // same file under the program's own assets root. With the folder set to /srv/assets the pack is
  // /srv/assets/z1.compiled.
  if (pack.empty()) {
    std::string assets = s.Get(vornix::Settings::AssetsFolder);
    pack = ((assets.empty() ? host::Assets::Root() : std::filesystem::path(assets)) / "z1.compiled").string();
  }
  setup.questionPack = pack;
  setup.metrics = servers::OptionalAddress(s, kMetricsAddress);
  // Settings files written for the thread-per-connection server may still carry its read time.
  if (s.Has("backend_read_timeout_seconds"))
    servers::Log(host::LogLevel::Warning, {},
                 "backend: backend_read_timeout_seconds is no longer read; backend_header_seconds, backend_body_seconds "
                 "and backend_keep_alive_seconds bound a connection's times");
  return setup;
}

}  // namespace brainory::backend
