// SPDX-License-Identifier: MIT
#pragma once
// The relay's side of one player, whatever carries its bytes (a TCP connection today): the
// handshake, the framing and rate of its messages, its place in line and its room. A transport
// derives from it, feeds it the bytes it reads and carries out Send and Shutdown; everything
// runs on the transport's executor.
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "servers/common/tunable.h"
#include "servers/relay/lobby.h"
#include "servers/relay/relay_ids.h"
#include "servers/relay/relay_server.h"

namespace relay {

using Clock = std::chrono::steady_clock;

// The limits as the players read them, while a reload may change them.
struct LiveLimits {
  explicit LiveLimits(const RelayLimits& l) { Set(l); }
  void Set(const RelayLimits& l);
  brainory::servers::Tunable<std::size_t> maxMessageBytes, maxQueuedBytes;
  brainory::servers::Tunable<double> messagesPerSecond, handshakeSeconds, idleSeconds;
};

// What every player of one relay shares.
struct RelayContext {
  RelayContext(const RelayLimits& l, std::uint64_t seed) : limits(l), ids(seed) {}
  LiveLimits limits;
  IdSource ids;
  Lobby* lobby = nullptr;
  std::atomic<std::int64_t> connections{0}, rooms{0}, waiting{0};
  std::atomic<std::uint64_t> relayed{0}, dropped{0}, accepted{0}, roomsMade{0};
  std::array<std::atomic<std::uint64_t>, kDropCauses> drops{};
};

class Player : public Member, public std::enable_shared_from_this<Player> {
 public:
  // Counted as a connection from here until Close.
  Player(RelayContext& relay, boost::asio::any_io_executor executor);

  const std::string& Id() const override { return id_; }
  const boost::asio::any_io_executor& Executor() const override { return executor_; }
  void Deliver(const Record& record) override;
  void Paired(const std::shared_ptr<Room>& room, const std::string& peerId) override;

  // Bytes the client sent, as they come.
  void Consume(std::span<const std::uint8_t> fresh);
  // brokeARule: counted and logged; an ordinary hang-up is neither. Ends the connection once.
  void Close(const std::string& reason, bool brokeARule);
  // The relay ends the connection: counted by cause, then closed as breaking a rule unless the
  // cause is a join that did not come.
  void Drop(DropCause cause, const std::string& reason);
  bool Closed() const { return state_ == State::Closed; }
  // The handshake is timed from the connection, silence after joining from the last byte.
  bool OverdueAt(Clock::time_point now) const;
  bool Joined() const { return state_ == State::Joined; }
  // Called once Close has run.
  std::function<void(Player&)> onClosed;
  // The relay stops: the transport reads no more, sends what is queued, then closes.
  virtual void Drain() = 0;

 protected:
  // The transport's part. Send queues a record for the client and is false when the client
  // reads too slowly to take it; Shutdown ends the connection.
  virtual bool Send(const Record& record) = 0;
  virtual void Shutdown() = 0;

 private:
  enum class State : std::uint8_t { Handshake, Joined, Closed };

  void Keep(std::span<const std::uint8_t> data, bool kept, std::size_t used);
  bool TakeToken();
  void Join();
  void Relay(std::span<const std::uint8_t> message);

  RelayContext& relay_;
  boost::asio::any_io_executor executor_;
  State state_ = State::Handshake;
  std::string id_;
  std::shared_ptr<Room> room_;
  std::vector<std::uint8_t> pending_;
  Clock::time_point connectedAt_, lastHeard_, tokenTime_;
  double tokens_ = 0;
};

}  // namespace relay
