// SPDX-License-Identifier: MIT
#pragma once
// The race relay: players connect and send "join", are paired into rooms of two in the order
// their joins arrive, and every race message a player sends goes to the other member of its
// room. One io_context per thread serves every connection; no thread per client.
//
// What a client hears: "$uid|<its id>&" after joining; "$onpeerconnected|<other id>&" and
// "$onroomconnected|<host id>,<other id>&" once paired (the earlier joiner hosts);
// "@<sender id>|<message, escaped>&" for each relayed message; "$onpeerdisconnected|<id>&" when
// the other member's connection ends.
#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace relay {

struct RelayLimits {
  std::size_t maxMessageBytes = 8 * 1024;
  // Sustained rate; bursts of twice as many pass.
  double messagesPerSecond = 20;
  // To send "join" after connecting.
  double handshakeSeconds = 10;
  // Without a byte from the client, after it joined.
  double idleSeconds = 300;
  // Bytes waiting to be sent to one client; a reader that falls further behind is dropped.
  std::size_t maxQueuedBytes = 64 * 1024;
};

// Relays that share one Redis pair their players and carry their rooms as one relay would.
struct ClusterConfig {
  std::string redis;             // "host:port" or a Unix socket's path; empty: this relay alone
  std::string redisPassword;     // never shown
  double presenceSeconds = 3;    // a relay not heard from for this long is taken for gone
};

struct RelayConfig {
  std::string address = "127.0.0.1";
  std::uint16_t port = 8000;  // 0: any free port
  int threads = 0;            // 0: one per core
  RelayLimits limits;
  ClusterConfig cluster;
};

// Why the relay itself ended a connection. All but the first are rules broken.
enum class DropCause : std::uint8_t { NoJoinInTime, NotJoin, Malformed, TooManyMessages, SlowReader, Idle };
inline constexpr std::size_t kDropCauses = 6;
// "no_join_in_time", "not_join", "malformed", "too_many_messages", "slow_reader", "idle"
const char* DropCauseName(DropCause cause);

struct RelayStats {
  std::uint64_t connections = 0;  // open now
  std::uint64_t rooms = 0;        // with both members still connected
  std::uint64_t waiting = 0;      // joined, not yet paired
  std::uint64_t relayed = 0;      // messages delivered to a peer's queue
  std::uint64_t dropped = 0;      // clients closed for breaking a rule
  std::uint64_t accepted = 0;     // connections since the start
  std::uint64_t roomsMade = 0;    // since the start
  std::array<std::uint64_t, kDropCauses> drops{};  // by cause, since the start
};

class RelayServer {
 public:
  explicit RelayServer(RelayConfig config);
  ~RelayServer();
  RelayServer(const RelayServer&) = delete;
  RelayServer& operator=(const RelayServer&) = delete;

  // Binds and starts serving; throws std::system_error when the address cannot be bound.
  void Start();
  // Closes every connection and waits for the threads.
  void Stop();
  std::uint16_t Port() const;
  // New limits for every connection, from its next message on (Start first).
  void Reload(const RelayLimits& limits);
  // Runs done once each of the relay's event loops has run a handler posted now: a loop that is
  // stuck never lets it run. done runs on one of the loops' threads.
  void Probe(std::function<void()> done);
  RelayStats Stats() const;
  // "connections=.. rooms=.. waiting=.. relayed=.. dropped=.."
  std::string Describe() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace relay
