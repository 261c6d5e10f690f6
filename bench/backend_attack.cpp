// SPDX-License-Identifier: MIT
// The backend program under attack, as a timed run (no assertion): it holds 10,000 idle
// connections, 1,000 slowloris connections (a header line every few seconds, never ending) and
// 64 kept connections that send a request every 4.5 s, each opened again as soon as the server
// closes it, while genuine clients create race sessions, each on a connection of its own; then
// 16 clients at once send chunked uploads of 256 MiB, which the server refuses. Reports the
// genuine creations' latency and failures and the server's memory.
//
//   build/bench/bench_backend_attack [--seconds=30] [--database=sqlite|postgres]
#include <fcntl.h>
#include <sys/epoll.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

#include "tests/servers/backend/http_client.h"
#include "tests/servers/relay/loopback_socket.h"
#include "tests/servers/relay/relay_process.h"
#include "tests/servers/server_process.h"
#include "tests/support/paths.h"
#include "tests/support/postgres_cluster.h"

namespace {

using Clock = std::chrono::steady_clock;
using fixtures::HttpClient;

long StatusKb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return 0;
}

const std::string kCreate = R"({"hostname":"A","participants":["A","B"],"variant":1})";

// One attacking connection: what it does and when it next acts.
struct Attacker {
  enum class Kind { Idle, Slowloris, Keeper } kind;
  int fd = -1;
  Clock::time_point next;
};

int Connect(int port) {
  int fd = relay_test::ConnectLoopback(static_cast<std::uint16_t>(port));
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

struct Siege {
  int port;
  std::vector<Attacker> all;
  int epoll = epoll_create1(0);
  std::atomic<bool> stop{false};
  std::atomic<long> reopened{0};

  void Open(std::size_t i) {
    Attacker& a = all[i];
    a.fd = Connect(port);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.u64 = i;
    epoll_ctl(epoll, EPOLL_CTL_ADD, a.fd, &ev);
    if (a.kind == Attacker::Kind::Slowloris) Write(a, "POST /api/quiz/addGameSession HTTP/1.1\r\nHost: x\r\n");
    a.next = Clock::now() + (a.kind == Attacker::Kind::Keeper ? std::chrono::milliseconds(0) : std::chrono::seconds(3));
  }
  static void Write(Attacker& a, const std::string& bytes) { (void)::send(a.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

  void Run() {
    std::vector<epoll_event> events(1024);
    char sink[65536];
    while (!stop) {
      int n = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 20);
      for (int k = 0; k < n; k++) {
        auto i = events[k].data.u64;
        Attacker& a = all[i];
        ssize_t got = ::recv(a.fd, sink, sizeof sink, 0);
        if (got > 0 && !(events[k].events & (EPOLLRDHUP | EPOLLHUP))) continue;  // a keeper's answer
        if (got < 0 && errno == EAGAIN) continue;
        // The server closed it: the attacker opens it again at once.
        epoll_ctl(epoll, EPOLL_CTL_DEL, a.fd, nullptr);
        ::close(a.fd);
        Open(i);
        reopened++;
      }
      auto now = Clock::now();
      for (auto& a : all) {
        if (a.kind == Attacker::Kind::Idle || now < a.next) continue;
        if (a.kind == Attacker::Kind::Slowloris) {
          Write(a, "X-Slow: 1\r\n");
          a.next = now + std::chrono::seconds(3);
        } else {
          Write(a, HttpClient::PostBytes("/api/quiz/reportOnline", R"({"player_name":"keeper"})"));
          a.next = now + std::chrono::milliseconds(4500);
        }
      }
    }
    for (auto& a : all) ::close(a.fd);
  }
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The backend under attack: genuine session creations beside idle, slow and kept connections."};
  app.allow_extras();
  double seconds = 30;
  int idle = 10'000, slow = 1'000, kept = 64, genuine = 4, rate = 50, uploads = 16;
  std::string database = "sqlite";
  app.add_option("--seconds", seconds, "how long genuine clients are measured under the attack")->capture_default_str();
  app.add_option("--idle", idle, "idle connections")->capture_default_str();
  app.add_option("--slow", slow, "slowloris connections")->capture_default_str();
  app.add_option("--kept", kept, "kept connections with a request every 4.5 s")->capture_default_str();
  app.add_option("--genuine", genuine, "genuine clients")->capture_default_str();
  app.add_option("--rate", rate, "session creations a second of each genuine client")->capture_default_str();
  app.add_option("--uploads", uploads, "concurrent 256 MiB chunked uploads")->capture_default_str();
  app.add_option("--database", database, "sqlite or postgres")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  int held = idle + slow + kept;
  if (relay_test::RaiseDescriptorLimit() < static_cast<rlim_t>(held + genuine + uploads + 200)) {
    std::cerr << "the descriptor limit is too low for " << held << " connections\n";
    return 1;
  }
  auto folder = std::filesystem::temp_directory_path() / ("brainory-attack-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::unique_ptr<fixtures::PostgresCluster> cluster;
  std::string db = (folder / "backend.sqlite").string();
  if (database == "postgres") {
    cluster = std::make_unique<fixtures::PostgresCluster>(false);
    if (!cluster->Ok()) {
      std::cerr << "PostgreSQL: " << cluster->Why() << "\n";
      return 1;
    }
    db = cluster->Url();
  }
  // Room for every attacking connection, so that none is turned away: all are held.
  fixtures::ServerProcess backend({(fixtures::BuildDir() / "servers/backend/brainory-backend").string(),
                                   "--backend_port=0", "--backend_database=" + db,
                                   "--backend_max_connections=" + std::to_string(held + genuine + uploads + 100)});
  auto line = backend.WaitFor("listening on http://");
  if (!line) {
    std::cerr << backend.Output();
    return 1;
  }
  int port = std::stoi(line->substr(line->rfind(':') + 1));
  pid_t pid = backend.Pid();
  long rssStart = StatusKb(pid, "VmRSS:");

  Siege siege;
  siege.port = port;
  for (int i = 0; i < held; i++)
    siege.all.push_back({i < idle ? Attacker::Kind::Idle : i < idle + slow ? Attacker::Kind::Slowloris : Attacker::Kind::Keeper});
  auto openStart = Clock::now();
  for (std::size_t i = 0; i < siege.all.size(); i++) siege.Open(i);
  std::printf("attack: %d idle, %d slowloris, %d kept connections opened in %.1f s\n", idle, slow, kept,
              std::chrono::duration<double>(Clock::now() - openStart).count());
  std::thread attack([&] { siege.Run(); });
  std::this_thread::sleep_for(std::chrono::seconds(2));

  // Genuine clients: a session creation on a new connection, at a steady rate each.
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(genuine));
  std::atomic<long> failed{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> clients;
  for (int c = 0; c < genuine; c++)
    clients.emplace_back([&, c] {
      auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
      for (auto next = Clock::now(); !done; next += period) {
        std::this_thread::sleep_until(next);
        auto t0 = Clock::now();
        HttpClient client(port);
        auto answer = client.Post("/api/quiz/addGameSession", kCreate, 10);
        if (!answer || answer->status != 200) {
          failed++;
          continue;
        }
        latencies[static_cast<std::size_t>(c)].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
    });
  long rssPeakAttack = 0;
  for (auto until = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    rssPeakAttack = std::max(rssPeakAttack, StatusKb(pid, "VmRSS:"));
  }
  done = true;
  for (auto& t : clients) t.join();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::printf("genuine creations under the attack: %zu in %.0f s, %ld failed; latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
              all.size(), seconds, failed.load(), Percentile(all, 0.5), Percentile(all, 0.99), Percentile(all, 1.0));
  std::printf("attacking connections opened again after the server closed them: %ld\n", siege.reopened.load());
  std::printf("server memory: %ld KiB at start, at most %ld KiB under the attack\n", rssStart, rssPeakAttack);

  // Uploads of 256 MiB each, chunked, at once; the server refuses each after its body limit.
  std::atomic<long> refused{0};
  std::vector<std::thread> senders;
  long rssPeakUploads = 0;
  std::atomic<int> running{uploads};
  for (int u = 0; u < uploads; u++)
    senders.emplace_back([&] {
      HttpClient client(port);
      client.Send("POST /api/quiz/addGameSession HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
      std::string chunk = "10000\r\n" + std::string(0x10000, '[') + "\r\n";
      for (int i = 0; i < 4096 && client.Send(chunk); i++) {
      }
      auto answer = client.Read(5);
      if (answer && answer->status == 413) refused++;
      running--;
    });
  while (running > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    rssPeakUploads = std::max(rssPeakUploads, StatusKb(pid, "VmRSS:"));
  }
  for (auto& t : senders) t.join();
  std::printf("%d chunked uploads of 256 MiB: %ld answered 413; server memory at most %ld KiB meanwhile\n", uploads,
              refused.load(), rssPeakUploads);
  std::printf("server peak memory over the whole run (VmHWM): %ld KiB\n", StatusKb(pid, "VmHWM:"));
  siege.stop = true;
  attack.join();
  backend.Signal(SIGTERM);
  backend.WaitForExit();
  std::filesystem::remove_all(folder);
  return 0;
}
