// SPDX-License-Identifier: MIT
// Relays that share a throwaway Redis, side by side with one relay, on loopback:
//   BM_MoveRoundTrip    a move from player A to B and straight back (four hops), taken in turns
//                       for a room within one relay and a room across two (its records through
//                       Redis both ways)
//   BM_MovesPerSecond   rooms whose players send every move they hear straight back, a few in
//                       flight a room, for a few seconds: through one relay alone, then through
//                       three relays of one thread each, their players spread over them in turn
//                       as HAProxy spreads connections (so nearly every room crosses relays)
#include <benchmark/benchmark.h>
#include <sys/epoll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/relay_wire.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "host/base/log.h"
#include "servers/relay/relay_server.h"
#include "tests/servers/relay/loopback_socket.h"
#include "tests/servers/relay/redis_process.h"

namespace {

using namespace vornix::multiplayer;
using namespace relay_test;
using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> Move() {
  return SocketMessages::ObjectToByteArray(MessageGameMove{3, true, 0x26, 0x2525, host::TimeSpan(0x2626262626)}, 12);
}

std::vector<std::unique_ptr<relay::RelayServer>> StartRelays(int n, const std::string& redis) {
  std::vector<std::unique_ptr<relay::RelayServer>> relays;
  for (int i = 0; i < n; i++) {
    relay::RelayConfig config;
    config.port = 0;
    config.threads = 1;
    config.limits.messagesPerSecond = 1e9;
    config.limits.maxQueuedBytes = 1 << 20;
    config.cluster.redis = redis;
    relays.push_back(std::make_unique<relay::RelayServer>(config));
    relays.back()->Start();
  }
  for (auto& r : relays)
    while (!redis.empty() && r->Describe().find("redis=up") == std::string::npos)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return relays;
}

struct Client {
  int fd = -1;
  std::unique_ptr<RecordReader> reader;
  std::string id;
};

// Players joined in this order, each on its port; every two make a room.
std::vector<Client> Rooms(const std::vector<std::uint16_t>& ports) {
  std::vector<Client> clients(ports.size());
  for (std::size_t i = 0; i < ports.size(); i++) {
    clients[i].fd = ConnectLoopback(ports[i]);
    clients[i].reader = std::make_unique<RecordReader>(clients[i].fd);
    SendAll(clients[i].fd, "join");
    clients[i].id = clients[i].reader->Next().substr(5);
    if (i % 2 == 1)
      for (std::size_t k : {i - 1, i})
        while (clients[k].reader->Next().rfind("$onroomconnected", 0) != 0) {
        }
  }
  return clients;
}

struct Series {
  std::vector<double> micros;
  double At(double q) {
    std::sort(micros.begin(), micros.end());
    return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
  }
};

void BM_MoveRoundTrip(benchmark::State& state) {
  host::Log::SetConsoleEnabled(false);
  RedisProcess redis;
  if (!redis.Ok()) return state.SkipWithError("no throwaway Redis");
  auto relays = StartRelays(2, redis.Socket());
  std::uint16_t p1 = relays[0]->Port(), p2 = relays[1]->Port();
  auto clients = Rooms({p1, p1, p1, p2});  // a room within relay 1, a room across relays 1 and 2
  auto move = Move();
  // B of each room sends every move straight back.
  std::vector<std::thread> echoes;
  for (std::size_t b : {1u, 3u}) {
    echoes.emplace_back([&c = clients[b], sender = clients[b - 1].id] {
      for (std::string r; !(r = c.reader->Next()).empty();) {
        if (r[0] != '@') continue;
        std::vector<std::uint8_t> data(r.begin() + static_cast<std::ptrdiff_t>(sender.size() + 2), r.end());
        relay_wire::Unescape(data);
        if (!TrySendAll(c.fd, data)) return;
      }
    });
  }
  Series within, across;
  auto trip = [&](Series& s, Client& a) {
    auto t0 = Clock::now();
    SendAll(a.fd, move);
    if (a.reader->Next().empty()) throw std::runtime_error("the relay closed");
    s.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  };
  for (auto _ : state) {
    trip(within, clients[0]);
    trip(across, clients[2]);
  }
  for (auto& c : clients) ::shutdown(c.fd, SHUT_RDWR);
  for (auto& t : echoes) t.join();
  for (auto& c : clients) ::close(c.fd);
  for (auto& r : relays) r->Stop();
  state.counters["within_p50_us"] = within.At(0.5);
  state.counters["within_p99_us"] = within.At(0.99);
  state.counters["across_p50_us"] = across.At(0.5);
  state.counters["across_p99_us"] = across.At(0.99);
  state.counters["p99_across_per_within"] = across.At(0.99) / within.At(0.99);
}
BENCHMARK(BM_MoveRoundTrip)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Moves delivered a second while every player sends each move it hears straight back.
double MovesPerSecond(const std::vector<std::uint16_t>& ports, int inFlight, std::chrono::milliseconds time) {
  auto clients = Rooms(ports);
  auto move = Move();
  std::vector<std::uint8_t> copies;
  for (int i = 0; i < 16; i++) copies.insert(copies.end(), move.begin(), move.end());
  constexpr int kThreads = 4;
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> delivered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([&, t] {
      int ep = ::epoll_create1(0);
      for (std::size_t i = static_cast<std::size_t>(t); i < clients.size(); i += kThreads) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = clients[i].fd;
        ::epoll_ctl(ep, EPOLL_CTL_ADD, clients[i].fd, &e);
      }
      epoll_event events[64];
      char buffer[64 * 1024];
      while (!stop) {
        int n = ::epoll_wait(ep, events, 64, 50);
        for (int k = 0; k < n; k++) {
          ssize_t got = ::recv(events[k].data.fd, buffer, sizeof buffer, MSG_DONTWAIT);
          if (got <= 0) continue;
          // Once in their rooms, players hear only moves: each 0x26 ends one.
          auto moves = static_cast<std::size_t>(std::count(buffer, buffer + got, static_cast<char>(relay_wire::kRecordEnd)));
          delivered += moves;
          while (moves > 0) {
            std::size_t batch = std::min<std::size_t>(moves, 16);
            TrySendAll(events[k].data.fd, std::span(copies.data(), batch * move.size()));
            moves -= batch;
          }
        }
      }
      ::close(ep);
    });
  }
  for (std::size_t i = 0; i < clients.size(); i += 2)
    for (int m = 0; m < inFlight; m++) SendAll(clients[i].fd, move);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::uint64_t from = delivered;
  auto t0 = Clock::now();
  std::this_thread::sleep_for(time);
  double rate = static_cast<double>(delivered - from) / std::chrono::duration<double>(Clock::now() - t0).count();
  stop = true;
  for (auto& t : threads) t.join();
  for (auto& c : clients) ::close(c.fd);
  return rate;
}

void BM_MovesPerSecond(benchmark::State& state) {
  host::Log::SetConsoleEnabled(false);
  constexpr int kRooms = 300, kInFlight = 4;
  constexpr std::chrono::milliseconds kTime{3000};
  RedisProcess redis;
  if (!redis.Ok()) return state.SkipWithError("no throwaway Redis");
  double one = 0, three = 0;
  for (auto _ : state) {
    {
      auto relays = StartRelays(1, {});
      one = MovesPerSecond(std::vector<std::uint16_t>(2 * kRooms, relays[0]->Port()), kInFlight, kTime);
      relays[0]->Stop();
    }
    {
      auto relays = StartRelays(3, redis.Socket());
      std::vector<std::uint16_t> ports;
      for (int i = 0; i < 2 * kRooms; i++) ports.push_back(relays[static_cast<std::size_t>(i % 3)]->Port());
      three = MovesPerSecond(ports, kInFlight, kTime);
      for (auto& r : relays) r->Stop();
    }
  }
  state.counters["one_relay_moves_per_s"] = one;
  state.counters["three_relays_moves_per_s"] = three;
  state.counters["three_per_one"] = three / one;
}
BENCHMARK(BM_MovesPerSecond)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
