// SPDX-License-Identifier: MIT
// Load on the backend: N clients on kept connections create a race session and fetch it as the
// second racer would, over and over, for a fixed time. The floor is the same HTTP server (the
// same Beast event loop, limits and threads) answering both paths with a fixed body of the real
// size; then SQLite, then PostgreSQL (a throwaway cluster in a temporary folder, commits not
// waiting for the disk, as SQLite in WAL mode with synchronous=NORMAL does not either), side by
// side in one run.
//
//   build/bench/bench_backend_load [--seconds=10] [--clients=16] [--only=floor,sqlite,postgres]
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "host/base/log.h"
#include "servers/backend/backend_server.h"
#include "tests/servers/backend/http_client.h"
#include "tests/support/paths.h"
#include "tests/support/postgres_cluster.h"

namespace {

using Clock = std::chrono::steady_clock;
using brainory::backend::BackendOptions;

// Serves both as one client's tally and as the merged result. A session counts once its create and
// its fetch have both succeeded, so the two latency lists have that same length; seconds is set on
// the merged result alone.
struct Figures {
  std::int64_t sessions = 0;
  std::int64_t errors = 0;
  std::vector<double> create;  // milliseconds
  std::vector<double> fetch;
  double seconds = 0;
};

// Takes p from 0 to 1 and truncates to an index: 200 samples at 0.99 give 0.99 * 199 = 197.01, so
// v[197]. nth_element puts just that element in its sorted place, which reorders the caller's
// vector. An empty vector gives 0.
double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

// The session id from an addGameSession answer, without reading the whole record.
std::int32_t IdOf(const std::string& body) {
  // The quoted key is five characters long, so in {"id":42,...} the match is at 1 and atoi starts
  // at 6, stopping at the comma. The first match wins, and the opening quote keeps keys that
  // merely end in id from matching.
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
      auto client = std::make_unique<fixtures::HttpClient>(port);
      const std::string host = "Racer" + std::to_string(c);
      const std::string create = R"({"hostname":")" + host + R"(","participants":[")" + host + R"(","Rival"],"variant":1})";
      client->Post("/api/quiz/addGameSession", create);  // connected before the clock starts
      while (!go) std::this_thread::yield();
      while (!stop) {
        auto t0 = Clock::now();
        auto made = client->Post("/api/quiz/addGameSession", create);
        auto t1 = Clock::now();
        if (!made || made->status != 200) {
          f.errors++;
          client = std::make_unique<fixtures::HttpClient>(port);
          continue;
        }
        if (made->Closes()) client = std::make_unique<fixtures::HttpClient>(port);
        std::string fetchBody = R"({"username":"Rival","id":)" + std::to_string(IdOf(made->body)) + "}";
        auto got = client->Post("/api/quiz/getGameSession", fetchBody);
        auto t2 = Clock::now();
        if (!got || got->status != 200) {
          f.errors++;
          client = std::make_unique<fixtures::HttpClient>(port);
          continue;
        }
        f.sessions++;
        f.create.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        f.fetch.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        // A kept connection serves a limited number of requests.
        if (got->Closes()) client = std::make_unique<fixtures::HttpClient>(port);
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

double Print(const std::string& name, Figures f, double floor) {
  double rate = static_cast<double>(f.sessions) / f.seconds;
  std::printf("%-10s %10.0f %9.0f%% %10.2f %10.2f %10.2f %10.2f %8lld\n", name.c_str(), rate,
              floor > 0 ? 100 * rate / floor : 100.0, Percentile(f.create, 0.5), Percentile(f.create, 0.99),
              Percentile(f.fetch, 0.5), Percentile(f.fetch, 0.99), static_cast<long long>(f.errors));
  std::fflush(stdout);
  return rate;
}

// The floor: the same HTTP server, both paths answered at once with a session of the real size.
Figures Floor(const BackendOptions& options, int clients, double seconds, const std::string& sessionBody) {
  brainory::backend::HttpServer http(
      "127.0.0.1", 0, options.limits, options.threads,
      [&sessionBody](brainory::backend::HttpRequest, brainory::backend::HttpServer::Reply reply) {
        reply({200, sessionBody});
      },
      [](int status, std::string_view reason) { return brainory::backend::HttpResponse{status, std::string(reason)}; });
  int port = http.Bind();
  std::thread serve([&] { http.Run(); });
  auto f = Drive(port, clients, seconds);
  http.Stop();
  serve.join();
  return f;
}

Figures Backend(const BackendOptions& options, const brainory::backend::StorageOptions& storageOptions, int clients,
                double seconds, std::shared_ptr<const brainory::backend::QuestionBank> questions,
                std::string* sampleBody = nullptr) {
  std::shared_ptr<brainory::backend::Storage> storage = brainory::backend::OpenStorage(storageOptions);
  auto opts = options;
  opts.port = 0;
  opts.databaseThreads = storageOptions.connections;
  brainory::backend::BackendServer server(opts, storage, questions);
  int port = server.Bind();
  std::thread serve([&] { server.Run(); });
  if (sampleBody) {
    fixtures::HttpClient probe(port);
    auto r = probe.Post("/api/quiz/addGameSession", R"({"hostname":"A","participants":["A","B"],"variant":1})");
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
  int threads = BackendOptions{}.threads;
  std::string only = "floor,sqlite,postgres";
  std::string pack = (fixtures::AssetsDir() / "z1.compiled").string();
  app.add_option("--seconds", seconds, "how long each run lasts")->capture_default_str();
  app.add_option("--clients", clients, "concurrent clients")->capture_default_str();
  app.add_option("--threads", threads, "threads of the server's event loop")->capture_default_str();
  app.add_option("--only", only, "runs, comma-separated: floor, sqlite, postgres")->capture_default_str();
  app.add_option("--pack", pack, "compiled question pack")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  host::Log::SetConsoleEnabled(false);

  BackendOptions options;
  options.threads = threads;
  auto questions = brainory::backend::QuestionBank::Load(pack);
  auto folder = std::filesystem::temp_directory_path() / ("brainory-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);

  std::cout << clients << " clients, " << seconds << " s each, " << threads << " server threads; latency in ms\n";
  std::printf("%-10s %10s %10s %10s %10s %10s %10s %8s\n", "run", "sessions/s", "of floor", "create p50", "create p99",
              "fetch p50", "fetch p99", "errors");
  // The floor answers with a session of the real size; one is made first for its body.
  std::string sample;
  brainory::backend::StorageOptions sqlite;
  sqlite.database = (folder / "warmup.sqlite").string();
  sqlite.connections = 16;
  Backend(options, sqlite, 1, 0.2, questions, &sample);
  double floor = 0;
  if (only.find("floor") != std::string::npos) floor = Print("floor", Floor(options, clients, seconds, sample), 0);
  if (only.find("sqlite") != std::string::npos) {
    sqlite.database = (folder / "backend.sqlite").string();
    Print("SQLite", Backend(options, sqlite, clients, seconds, questions), floor);
  }
  if (only.find("postgres") != std::string::npos) {
    fixtures::PostgresCluster cluster(false);
    if (!cluster.Ok()) {
      std::cout << "PostgreSQL skipped: " << cluster.Why() << "\n";
    } else {
      brainory::backend::StorageOptions pg;
      pg.database = cluster.Url();
      pg.connections = std::max(16, clients);
      Print("PostgreSQL", Backend(options, pg, clients, seconds, questions), floor);
    }
  }
  std::filesystem::remove_all(folder);
  return 0;
}
