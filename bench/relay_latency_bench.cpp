// SPDX-License-Identifier: MIT
// Round trips on loopback, taken in turns so every path sees the same machine:
//   relay:     player A -> relay -> player B, who sends the move straight back -> relay -> A
//   echo:      A -> a plain TCP echo -> A (two hops where the relay path has four)
//   forwarder: the relay's path with a plain thread that copies bytes from one player to the
//              other in place of the relay (the floor of four hops)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/relay_wire.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "host/base/log.h"
#include "servers/relay/relay_server.h"
#include "tests/servers/relay/loopback_socket.h"

namespace {

using namespace vornix::multiplayer;
using namespace relay_test;
using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> Move() {
  return SocketMessages::ObjectToByteArray(MessageGameMove{3, true, 0x26, 0x2525, host::TimeSpan(0x2626262626)}, 12);
}

// A listening loopback socket on a free port.
int Listen(std::uint16_t& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd, 4);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

int Accept(int listener) {
  int c = ::accept(listener, nullptr, nullptr);
  int one = 1;
  ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return c;
}

// Copies what arrives on from to to until either side closes.
void Pump(int from, int to) {
  char buf[4096];
  for (;;) {
    ssize_t n = ::recv(from, buf, sizeof buf, 0);
    if (n <= 0 || ::send(to, buf, static_cast<std::size_t>(n), MSG_NOSIGNAL) <= 0) break;
  }
  ::shutdown(to, SHUT_RDWR);
}

void ReadExactly(int fd, std::size_t n) {
  char buf[4096];
  while (n > 0) {
    ssize_t r = ::recv(fd, buf, std::min(sizeof buf, n), 0);
    if (r <= 0) throw std::runtime_error("connection ended");
    n -= static_cast<std::size_t>(r);
  }
}

struct Series {
  const char* name;
  std::vector<double> micros;
  double At(double q) {
    std::sort(micros.begin(), micros.end());
    return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
  }
};

void BM_RoundTrips(benchmark::State& state) {
  host::Log::SetConsoleEnabled(false);
  auto move = Move();

  // The relay with two players; B sends back every move it hears.
  relay::RelayConfig config;
  config.port = 0;
  config.threads = 1;
  config.limits.messagesPerSecond = 1e9;
  relay::RelayServer server(config);
  server.Start();
  int a = ConnectLoopback(server.Port());
  SendAll(a, "join");
  RecordReader ra(a);
  std::string idA = ra.Next().substr(5);
  int b = ConnectLoopback(server.Port());
  SendAll(b, "join");
  RecordReader rb(b);
  while (rb.Next().rfind("$onroomconnected", 0) != 0) {
  }
  while (ra.Next().rfind("$onroomconnected", 0) != 0) {
  }
  std::thread player([b, &rb, idA] {
    for (std::string r; !(r = rb.Next()).empty();) {
      if (r[0] != '@') continue;
      std::vector<std::uint8_t> data(r.begin() + static_cast<std::ptrdiff_t>(idA.size() + 2), r.end());
      relay_wire::Unescape(data);
      if (::send(b, data.data(), data.size(), MSG_NOSIGNAL) <= 0) return;
    }
  });

  // The echo.
  std::uint16_t echoPort = 0;
  int echoListener = Listen(echoPort);
  std::thread echo([echoListener] {
    int c = Accept(echoListener);
    Pump(c, c);
    ::close(c);
  });
  int e = ConnectLoopback(echoPort);

  // The forwarder: x -> y copied by one thread, y -> x by another, y echoing as B does.
  std::uint16_t fwdPort = 0;
  int fwdListener = Listen(fwdPort);
  int x = ConnectLoopback(fwdPort);
  int xs = Accept(fwdListener);
  int y = ConnectLoopback(fwdPort);
  int ys = Accept(fwdListener);
  std::thread there([xs, ys] { Pump(xs, ys); });
  std::thread back([xs, ys] { Pump(ys, xs); });
  std::thread peer([y] { Pump(y, y); });

  Series relayed{"relay", {}}, echoed{"echo", {}}, forwarded{"forwarder", {}};
  for (auto* s : {&relayed, &echoed, &forwarded}) s->micros.reserve(static_cast<std::size_t>(state.max_iterations));
  auto time = [](Series& s, const std::function<void()>& trip) {
    auto t0 = Clock::now();
    trip();
    s.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  };
  for (auto _ : state) {
    time(relayed, [&] {
      SendAll(a, move);
      if (ra.Next().empty()) throw std::runtime_error("the relay closed");
    });
    time(echoed, [&] {
      SendAll(e, move);
      ReadExactly(e, move.size());
    });
    time(forwarded, [&] {
      SendAll(x, move);
      ReadExactly(x, move.size());
    });
  }

  ::close(a);
  ::shutdown(b, SHUT_RDWR);
  player.join();
  ::close(b);
  server.Stop();
  ::shutdown(e, SHUT_RDWR);
  echo.join();
  ::close(e);
  ::shutdown(x, SHUT_RDWR);
  ::shutdown(y, SHUT_RDWR);
  there.join();
  back.join();
  peer.join();
  for (int fd : {x, y, xs, ys, echoListener, fwdListener}) ::close(fd);

  for (auto* s : {&relayed, &echoed, &forwarded}) {
    state.counters[std::string(s->name) + "_p50_us"] = s->At(0.50);
    state.counters[std::string(s->name) + "_p99_us"] = s->At(0.99);
  }
  state.counters["p99_relay_per_echo"] = relayed.At(0.99) / echoed.At(0.99);
  state.counters["p99_relay_per_forwarder"] = relayed.At(0.99) / forwarded.At(0.99);
}
BENCHMARK(BM_RoundTrips)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
