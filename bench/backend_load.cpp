// Load on the backend: N clients on kept connections create a race session and fetch it as the
// second racer would, over and over, for a fixed time. The same server setup answering both
// paths with a fixed body from a trivial handler is the floor; then SQLite, then PostgreSQL (a
// throwaway cluster in a temporary folder, commits not waiting for the disk, as SQLite in WAL
// mode with synchronous=NORMAL does not either).
//
//   build/bench/bench_backend_load [--seconds=10] [--clients=16] [--only=floor,sqlite,postgres]
#include <CLI/CLI.hpp>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "core/formats/json/json_record.h"
#include "core/net/game_session.h"
#include "host/base/log.h"
#include "servers/backend/backend_server.h"
#include "servers/backend/http_setup.h"
#include "tests/support/paths.h"
#include "tests/support/postgres_cluster.h"

namespace {

using Clock = std::chrono::steady_clock;
using brainory::backend::BackendOptions;

struct Figures {
  std::int64_t sessions = 0;
  std::int64_t errors = 0;
  std::vector<double> create;  // milliseconds
  std::vector<double> fetch;
  double seconds = 0;
};

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

// The session id from an addGameSession answer, without reading the whole record.
std::int32_t IdOf(const std::string& body) {
  auto at = body.find("\"id\":");
  return at == std::string::npos ? -1 : std::atoi(body.c_str() + at + 5);
}

Figures Drive(int port, int clients, double seconds) {
  std::vector<Figures> perClient(static_cast<std::size_t>(clients));
  std::atomic<bool> go{false}, stop{false};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; c++) {
    threads.emplace_back([&, c] {
      auto& f = perClient[static_cast<std::size_t>(c)];
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      const std::string host = "Racer" + std::to_string(c);
      const std::string create = R"({"hostname":")" + host + R"(","participants":[")" + host + R"(","Rival"],"variant":1})";
      client.Post("/api/quiz/addGameSession", create, "application/json");  // connected before the clock starts
      while (!go) std::this_thread::yield();
      while (!stop) {
        auto t0 = Clock::now();
        auto made = client.Post("/api/quiz/addGameSession", create, "application/json");
        auto t1 = Clock::now();
        if (!made || made->status != 200) {
          f.errors++;
          continue;
        }
        std::string fetchBody = R"({"username":"Rival","id":)" + std::to_string(IdOf(made->body)) + "}";
        auto got = client.Post("/api/quiz/getGameSession", fetchBody, "application/json");
        auto t2 = Clock::now();
        if (!got || got->status != 200) {
          f.errors++;
          continue;
        }
        f.sessions++;
        f.create.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        f.fetch.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto start = Clock::now();
  go = true;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  Figures all;
  all.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (auto& f : perClient) {
    all.sessions += f.sessions;
    all.errors += f.errors;
    all.create.insert(all.create.end(), f.create.begin(), f.create.end());
    all.fetch.insert(all.fetch.end(), f.fetch.begin(), f.fetch.end());
  }
  return all;
}

void Print(const std::string& name, Figures f) {
  std::printf("%-10s %10.0f %10.2f %10.2f %10.2f %10.2f %8lld\n", name.c_str(),
              static_cast<double>(f.sessions) / f.seconds, Percentile(f.create, 0.5), Percentile(f.create, 0.99),
              Percentile(f.fetch, 0.5), Percentile(f.fetch, 0.99), static_cast<long long>(f.errors));
  std::fflush(stdout);
}

// The floor: the same HTTP setup, both paths answered with a session of the real size.
Figures Floor(const BackendOptions& options, int clients, double seconds, const std::string& sessionBody) {
  httplib::Server http;
  brainory::backend::ApplyServerOptions(http, options);
  auto answer = [&sessionBody](const httplib::Request&, httplib::Response& res) {
    res.set_content(sessionBody, "application/json; charset=utf-8");
  };
  http.Post("/api/quiz/addGameSession", answer);
  http.Post("/api/quiz/getGameSession", answer);
  int port = http.bind_to_any_port("127.0.0.1");
  std::thread serve([&] { http.listen_after_bind(); });
  while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto f = Drive(port, clients, seconds);
  http.stop();
  serve.join();
  return f;
}

Figures Backend(const BackendOptions& options, const brainory::backend::StorageOptions& storageOptions, int clients,
                double seconds, std::shared_ptr<const brainory::backend::QuestionBank> questions,
                std::string* sampleBody = nullptr) {
  std::shared_ptr<brainory::backend::Storage> storage = brainory::backend::OpenStorage(storageOptions);
  auto opts = options;
  opts.port = 0;
  brainory::backend::BackendServer server(opts, storage, questions);
  int port = server.Bind();
  std::thread serve([&] { server.Run(); });
  if (sampleBody) {
    httplib::Client probe("127.0.0.1", port);
    auto r = probe.Post("/api/quiz/addGameSession", R"({"hostname":"A","participants":["A","B"],"variant":1})",
                        "application/json");
    if (r) *sampleBody = r->body;
  }
  auto f = Drive(port, clients, seconds);
  server.Stop();
  serve.join();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Load on the backend: sessions created and fetched by concurrent clients."};
  app.allow_extras();  // scripts/bench hands every benchmark the same arguments
  double seconds = 10;
  int clients = 16;
  std::string only = "floor,sqlite,postgres";
  std::string pack = (fixtures::AssetsDir() / "z1.compiled").string();
  app.add_option("--seconds", seconds, "how long each run lasts")->capture_default_str();
  app.add_option("--clients", clients, "concurrent clients")->capture_default_str();
  app.add_option("--only", only, "runs, comma-separated: floor, sqlite, postgres")->capture_default_str();
  app.add_option("--pack", pack, "compiled question pack")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  host::Log::SetConsoleEnabled(false);

  BackendOptions options;
  options.threads = std::max(64, clients + 8);
  auto questions = brainory::backend::QuestionBank::Load(pack);
  auto folder = std::filesystem::temp_directory_path() / ("brainory-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);

  std::cout << clients << " clients, " << seconds << " s each; latency in ms\n";
  std::printf("%-10s %10s %10s %10s %10s %10s %8s\n", "run", "sessions/s", "create p50", "create p99", "fetch p50",
              "fetch p99", "errors");
  // The floor answers with a session of the real size; one is made first for its body.
  std::string sample;
  brainory::backend::StorageOptions sqlite;
  sqlite.database = (folder / "warmup.sqlite").string();
  Backend(options, sqlite, 1, 0.2, questions, &sample);
  if (only.find("floor") != std::string::npos) Print("floor", Floor(options, clients, seconds, sample));
  if (only.find("sqlite") != std::string::npos) {
    sqlite.database = (folder / "backend.sqlite").string();
    Print("SQLite", Backend(options, sqlite, clients, seconds, questions));
  }
  if (only.find("postgres") != std::string::npos) {
    fixtures::PostgresCluster cluster(false);
    if (!cluster.Ok()) {
      std::cout << "PostgreSQL skipped: " << cluster.Why() << "\n";
    } else {
      brainory::backend::StorageOptions pg;
      pg.database = cluster.Url();
      pg.connections = std::max(16, clients);
      Print("PostgreSQL", Backend(options, pg, clients, seconds, questions));
    }
  }
  std::filesystem::remove_all(folder);
  return 0;
}
