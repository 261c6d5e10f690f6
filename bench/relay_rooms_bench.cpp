// SPDX-License-Identifier: MIT
// How many rooms the relay holds on one core: the relay program with one thread, every player of
// every room sending one move a second, spread evenly over the second. Reports the relay's
// share of its core, the delivery latency of the moves and the relay's memory per room.
//
//   build/bench/bench_relay_rooms [--rooms=N] [--seconds=S]
#include <fcntl.h>
#include <sys/epoll.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/relay_wire.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "tests/servers/relay/loopback_socket.h"
#include "tests/servers/relay/relay_process.h"

namespace {

using namespace vornix::multiplayer;
using Clock = std::chrono::steady_clock;

// Stamped into every move when it is sent and subtracted again when it arrives. Both ends are this
// process, so one steady clock serves for the whole latency.
std::int64_t NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// Takes the number after "VmRSS:" in the process's status file, since stol skips the leading
// blanks and stops at the unit. Gives 0 when the file or the line is absent.
long RssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// User and system time of the process, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name sits in parentheses and may itself hold spaces or brackets, so fields are
  // counted from the last ')'. Skipping two characters lands on field 3, which is why the loop
  // starts there; 14 and 15 are user and system time in clock ticks.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string f;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; i++) {
    if (i == 14) utime = std::stod(f);
    if (i == 15) stime = std::stod(f);
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Player {
  int fd = -1;
  bool inRoom = false;
  // Bytes received after the last record end, kept until the rest of that record arrives.
  std::string partial;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"bench_relay_rooms: rooms held by the relay on one core"};
  app.allow_extras();  // scripts/bench passes the benchmark library's flags to every program
  int rooms = 0;
  double seconds = 15, warmup = 3;
  app.add_option("--rooms", rooms, "rooms to hold (0: 10,000 or as many as the descriptor limit allows)");
  app.add_option("--seconds", seconds, "length of the measured window");
  CLI11_PARSE(app, argc, argv);

  rlim_t limit = relay_test::RaiseDescriptorLimit();
  // Each room takes two sockets here, and 64 descriptors are held back for everything else: a
  // limit of 1,024 allows (1024 - 64) / 2 = 480 rooms.
  int fit = static_cast<int>((limit - 64) / 2);
  if (rooms <= 0) rooms = std::min(10'000, fit);
  if (rooms > fit) {
    std::cerr << "only " << fit << " rooms fit under the descriptor limit of " << limit << "\n";
    return 1;
  }
  const int players = 2 * rooms;

  std::vector<Player> all(static_cast<std::size_t>(players));
  relay_test::RelayProcess relay({"--relay_threads=1", "--relay_idle_seconds=3600", "--relay_handshake_seconds=3600"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Must be read before the first player connects, because the memory per room is the growth from
  // this figure.
  long rssIdle = RssKb(relay.Pid());

  int ep = epoll_create1(0);
  auto connectStart = Clock::now();
  for (int i = 0; i < players; i++) {
    Player& p = all[static_cast<std::size_t>(i)];
    p.fd = relay_test::ConnectLoopback(relay.Port());
    relay_test::SendAll(p.fd, "join");
    // Non-blocking only after the join is sent; drain reads each socket until recv has nothing
    // more, and would hang on a blocking one.
    fcntl(p.fd, F_SETFL, fcntl(p.fd, F_GETFL) | O_NONBLOCK);
    epoll_event ev{};
    ev.events = EPOLLIN;
    // The event carries the player's index, not the descriptor, so drain can find the partial
    // record.
    ev.data.u32 = static_cast<std::uint32_t>(i);
    epoll_ctl(ep, EPOLL_CTL_ADD, p.fd, &ev);
  }

  std::vector<double> latenciesMs;
  std::int64_t received = 0, sent = 0, measuredFrom = 0, measuredTo = 0;
  int inRooms = 0;
  char buf[4096];
  // Waits up to timeoutMs, empties the ready sockets, at most 256 a call, then handles their
  // complete records. Pairing, the send loop and the final wait all receive through it.
  auto drain = [&](int timeoutMs) {
    epoll_event events[256];
    int n = epoll_wait(ep, events, 256, timeoutMs);
    for (int k = 0; k < n; k++) {
      Player& p = all[events[k].data.u32];
      for (;;) {
        ssize_t r = ::recv(p.fd, buf, sizeof buf, 0);
        if (r <= 0) break;
        p.partial.append(buf, static_cast<std::size_t>(r));
      }
      std::size_t start = 0, end;
      // A raw search for the end byte is enough because payloads travel escaped; they are
      // unescaped only after the record is cut out.
      while ((end = p.partial.find('\x26', start)) != std::string::npos) {
        std::string_view record(p.partial.data() + start, end - start);
        start = end + 1;
        if (record.rfind("$onroomconnected", 0) == 0) {
          p.inRoom = true;
          inRooms++;
        } else if (!record.empty() && record[0] == '@') {
          auto bar = record.find('|');
          std::vector<std::uint8_t> data(record.begin() + static_cast<std::ptrdiff_t>(bar) + 1, record.end());
          relay_wire::Unescape(data);
          auto move = SocketMessages::FromBytes<MessageGameMove>(data, 1);
          std::int64_t now = NowNs();
          received++;
          // A move belongs to the window by its send time, not its arrival. measuredTo stays 0,
          // meaning no upper bound yet, until the send loop ends, so warm-up moves are left out
          // and late arrivals still count.
          if (move.setAnswerTime.Ticks() >= measuredFrom && (measuredTo == 0 || move.setAnswerTime.Ticks() < measuredTo))
            latenciesMs.push_back(static_cast<double>(now - move.setAnswerTime.Ticks()) / 1e6);
        }
      }
      // Erased only after the loop, since each record is a view into this string.
      p.partial.erase(0, start);
    }
  };
  // No move is sent until all players are in rooms, so pairing does not disturb the measurement.
  while (inRooms < players) {
    drain(100);
    if (Clock::now() - connectStart > std::chrono::seconds(120)) {
      std::cerr << "only " << inRooms << " of " << players << " players were paired\n";
      return 1;
    }
  }
  double pairSeconds = std::chrono::duration<double>(Clock::now() - connectStart).count();
  long rssRooms = RssKb(relay.Pid());

  // Every player sends once a second, player i at i/players of each second.
  const std::int64_t second = 1'000'000'000;
  std::int64_t start = NowNs() + 100'000'000;
  measuredFrom = start + static_cast<std::int64_t>(warmup * 1e9);
  std::int64_t stop = measuredFrom + static_cast<std::int64_t>(seconds * 1e9);
  // Negative means not sampled yet; the first pass at or after measuredFrom takes the reading,
  // once.
  double cpuFrom = -1, cpuTo = 0;
  std::size_t cursor = 0;
  std::int64_t round = 0;
  for (;;) {
    std::int64_t now = NowNs();
    if (cpuFrom < 0 && now >= measuredFrom) cpuFrom = CpuSeconds(relay.Pid());
    if (now >= stop) {
      cpuTo = CpuSeconds(relay.Pid());
      measuredTo = stop;
      break;
    }
    for (;;) {
      // With 20,000 players, cursor 5,000 in round 2 is due 2.25 s after start. Due times come
      // from the schedule, not from the last send, so a late pass catches up by sending everything
      // overdue.
      std::int64_t due = start + round * second + static_cast<std::int64_t>(cursor) * second / players;
      if (due > now) break;
      // Stamped with the actual send time rather than due, so lateness in this loop does not count
      // as relay latency.
      auto move = SocketMessages::ObjectToByteArray(MessageGameMove{1, true, 2, 3, host::TimeSpan(NowNs())}, 12);
      if (::send(all[cursor].fd, move.data(), move.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(move.size())) sent++;
      if (++cursor == all.size()) {
        cursor = 0;
        round++;
      }
    }
    // The short wait lets the loop return to the schedule within about a millisecond when nothing
    // arrives.
    drain(1);
  }
  // The last moves of the window arrive after it.
  for (int i = 0; i < 200; i++) drain(1);

  std::sort(latenciesMs.begin(), latenciesMs.end());
  // Needs the sorted list. The index is rounded down: the median of 4 samples is 0.5 * 3 = 1.5, so
  // element 1.
  auto at = [&](double q) {
    return latenciesMs.empty() ? 0.0 : latenciesMs[static_cast<std::size_t>(q * static_cast<double>(latenciesMs.size() - 1))];
  };
  // One move a second from each player, each heard by one partner: 15 s with 20,000 players makes
  // 300,000.
  double expected = seconds * players;
  std::printf("rooms held on one core: %d (%d players, paired in %.1f s)\n", rooms, players, pairSeconds);
  std::printf("moves: %.0f a second sent, %lld delivered in the %.0f s window (%.1f%% of %.0f)\n", players * 1.0,
              static_cast<long long>(latenciesMs.size()), seconds, 100.0 * static_cast<double>(latenciesMs.size()) / expected,
              expected);
  std::printf("delivery latency: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", at(0.5), at(0.99), latenciesMs.empty() ? 0 : latenciesMs.back());
  // CPU seconds used over the window's length: 4.5 s of CPU in 15 s prints 30%.
  std::printf("relay CPU: %.1f%% of one core\n", 100.0 * (cpuTo - cpuFrom) / seconds);
  std::printf("relay memory: %ld KiB idle, %ld KiB with the rooms: %.2f KiB a room\n", rssIdle, rssRooms,
              static_cast<double>(rssRooms - rssIdle) / rooms);
  std::fflush(stdout);
  (void)sent;
  (void)received;
  return 0;
}
