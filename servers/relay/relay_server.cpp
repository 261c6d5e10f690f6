// SPDX-License-Identifier: MIT
#include "servers/relay/relay_server.h"

#include <malloc.h>

#include <array>
#include <random>
#include <thread>
#include <unordered_map>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include "servers/common/server_log.h"
#include "servers/relay/cluster_lobby.h"
#include "servers/relay/player.h"

namespace relay {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

namespace {

// Accepts TCP connections on one thread and serves them on others, each running its own
// io_context. A new socket is created on a shard's loop, posted there and wrapped in a player,
// whose reads, write completions and timeout sweeps then run on that shard's thread. Received
// bytes go to Consume, and records to send pass through Send into a queue written one record at a
// time. The shards share the limits, counters, rooms and waiting players of one RelayContext.
// Stopping follows a fixed order: acceptor, connections, shard threads, lobby, and last the shards
// themselves.
class Shard;

// A player over a TCP connection.
class TcpPlayer final : public Player {
 public:
  // The base is initialised first, so the executor is read from the socket before the socket is
  // moved into its member.
  TcpPlayer(RelayContext& relay, tcp::socket socket)
      : Player(relay, socket.get_executor()), relay_(relay), socket_(std::move(socket)) {}

  // The player must already be owned by a shared_ptr, because Read calls shared_from_this. Without
  // Nagle's delay, small race messages leave at once.
  void Start() {
    error_code ignored;
    socket_.set_option(tcp::no_delay(true), ignored);
    Read();
  }

  // With nothing being written the player closes here; otherwise the write handler closes it once
  // the outbox is empty. The flag is set before the shutdown so that the read that then ends does
  // not close the player with records still queued.
  void Drain() override {
    draining_ = true;
    error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_receive, ignored);
    if (!writing_) Close("the relay stops", false);
  }

 private:
  std::shared_ptr<TcpPlayer> Self() { return std::static_pointer_cast<TcpPlayer>(shared_from_this()); }

  // One read is outstanding at a time, and its handler's shared_ptr keeps the player alive until
  // it has run. Consume may close the player, hence the second check before reading on.
  void Read() {
    socket_.async_read_some(asio::buffer(buffer_), [self = Self()](const error_code& ec, std::size_t n) {
      if (self->Closed() || self->draining_) return;
      if (ec) return self->Close(ec.message(), false);
      self->Consume(std::span<const std::uint8_t>(self->buffer_.data(), n));
      if (!self->Closed()) self->Read();
    });
  }

  // Refuses a record that would take the queue over the limit and leaves the queue as it was. With
  // a limit of 65536 and 65000 bytes queued, 536 more still fit, while 537 return false.
  bool Send(const Record& record) override {
    if (queued_ + record->size() > relay_.limits.maxQueuedBytes) return false;
    queued_ += record->size();
    outbox_.push_back(record);
    if (!writing_) WriteNext();
    return true;
  }

  void Shutdown() override {
    error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    // Swapping with an empty vector releases the capacity too, which clear() would keep. A write
    // handler that runs later must find Closed() true, since there is no front record any more.
    std::vector<Record>().swap(outbox_);
    queued_ = 0;
  }

  // Needs a non-empty outbox and no write in flight, as two async_write calls on one socket could
  // interleave their bytes. The record stays at the front until it is fully sent, so its bytes
  // count towards the limit until then.
  void WriteNext() {
    writing_ = true;
    asio::async_write(socket_, asio::buffer(*outbox_.front()), [self = Self()](const error_code& ec, std::size_t) {
      self->writing_ = false;
      if (self->Closed()) return;
      if (ec) return self->Close(ec.message(), false);
      self->queued_ -= self->outbox_.front()->size();
      self->outbox_.erase(self->outbox_.begin());
      if (!self->outbox_.empty()) return self->WriteNext();
      if (self->draining_) self->Close("the relay stops", false);
    });
  }

  RelayContext& relay_;
  tcp::socket socket_;
  // A longer message arrives in pieces: 8192 bytes take at least 16 reads.
  std::array<std::uint8_t, 512> buffer_;
  std::vector<Record> outbox_;
  std::size_t queued_ = 0;
  bool writing_ = false;
  bool draining_ = false;
};

// One thread and its io_context, with the players it serves.
class Shard {
 public:
  explicit Shard(RelayContext& relay) : relay_(relay) {}
  ~Shard() {
    if (thread_.joinable()) thread_.join();
  }

  asio::io_context& Io() { return io_; }

  void Run() {
    // Posted before the thread starts, so run() has work from the beginning. The timer rearmed by
    // each sweep then keeps the loop alive while there are no players.
    asio::post(io_, [this] { Sweep(); });
    thread_ = std::thread([this] {
      for (;;) {
        // An exception from a handler leaves run() without stopping the io_context, so calling
        // run() again carries on with the remaining handlers. A normal return ends the thread.
        try {
          io_.run();
          return;
        } catch (const std::exception& e) {
          brainory::servers::LogError(std::string("relay: ") + e.what());
        }
      }
    });
  }

  // Runs on the shard's thread. While draining, the socket is simply destroyed, which closes it.
  // The callback and the map entry come before Start, so a player that closes early is still
  // removed and counted.
  void Adopt(tcp::socket socket) {
    if (draining_) return;
    auto player = std::make_shared<TcpPlayer>(relay_, std::move(socket));
    player->onClosed = [this](Player& p) {
      players_.erase(&p);
      ended_++;
    };
    players_.emplace(player.get(), player);
    player->Start();
  }

  // Ends every connection once its queue is out; the thread ends when the last one has.
  void Drain() {
    asio::post(io_, [this] {
      draining_ = true;
      // A pending timer would keep run() from returning after the last connection has ended.
      sweep_.cancel();
      // Closing a player erases it from players_, so the loop walks a copy; its shared_ptrs also
      // keep each player alive through its own removal.
      std::vector<std::shared_ptr<Player>> all;
      for (auto& [raw, p] : players_) all.push_back(p);
      for (auto& p : all) p->Drain();
    });
  }
  void Stop() { io_.stop(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Sweep() {
    sweep_.expires_after(std::chrono::seconds(1));
    sweep_.async_wait([this](const error_code& ec) {
      // A timer that had already expired cannot be cancelled and arrives without an error, so
      // draining_ is checked as well.
      if (ec || draining_) return;
      auto now = Clock::now();
      std::vector<std::shared_ptr<Player>> overdue;
      for (auto& [raw, p] : players_)
        if (p->OverdueAt(now)) overdue.push_back(p);
      for (auto& p : overdue) {
        if (p->Joined()) p->Drop(DropCause::Idle, "nothing heard for too long");
        else p->Drop(DropCause::NoJoinInTime, "no \"join\" in time");
      }
      if (overdue.size() > 0) brainory::servers::FlushLog();
      GiveBackMemory();
      Sweep();
    });
  }

  // Freed players leave their memory with the allocator, which keeps it from the system unless
  // asked: once many connections have ended, it is given back (at most once a sweep).
  void GiveBackMemory() {
    // With 100 ended and 5 still connected nothing happens yet; with 100 ended and none left, or
    // with 256 ended, memory is returned.
    if (ended_ == 0 || (ended_ < 256 && !players_.empty())) return;
    ended_ = 0;
    players_.rehash(0);
    malloc_trim(0);
  }

  RelayContext& relay_;
  // Declared first, destroyed last: the players' sockets belong to it.
  asio::io_context io_{1};
  asio::steady_timer sweep_{io_};
  std::unordered_map<Player*, std::shared_ptr<Player>> players_;
  std::size_t ended_ = 0;
  bool draining_ = false;
  std::thread thread_;
};

}  // namespace

struct RelayServer::Impl {
  explicit Impl(RelayConfig c) : config(std::move(c)) {
    // The multiplication copies one 32-bit draw into both halves, so 5 becomes 0x0000000500000005;
    // the second draw then changes the low half.
    context = std::make_unique<RelayContext>(config.limits, std::random_device{}() * 0x100000001ull ^ std::random_device{}());
    // Both kinds of lobby are given the context's rooms and waiting players, so context is
    // declared before lobby and destroyed after it.
    lobby = config.cluster.redis.empty()
                ? MakeLocalLobby(context->rooms, context->waiting)
                : MakeClusterLobby(config.cluster, config.limits, context->rooms, context->waiting);
    context->lobby = lobby.get();
  }

  RelayConfig config;
  std::unique_ptr<RelayContext> context;
  std::unique_ptr<Lobby> lobby;
  // The acceptor has a thread of its own: what Asio keeps of every socket it has opened is
  // allocated there, apart from the players, whose memory can then be given back whole.
  asio::io_context acceptIo{1};
  std::thread acceptThread;
  std::vector<std::unique_ptr<Shard>> shards;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::unique_ptr<asio::steady_timer> acceptRetry;
  std::size_t nextShard = 0;
  std::uint16_t port = 0;
  bool running = false;

  // Shards take turns: with 4 of them, the fifth connection goes to the first again. The socket
  // belongs to the shard's loop, but this handler runs on the acceptor's thread, so Adopt has to
  // be posted across.
  void Accept() {
    Shard& target = *shards[nextShard++ % shards.size()];
    acceptor->async_accept(target.Io(), [this, &target](const error_code& ec, tcp::socket socket) {
      if (!acceptor->is_open()) return;
      if (ec) {
        // Out of descriptors: wait a little instead of spinning on the same error.
        brainory::servers::Log(host::LogLevel::Warning, "relay: accept failed", "relay: accept failed: " + ec.message());
        acceptRetry->expires_after(std::chrono::milliseconds(100));
        acceptRetry->async_wait([this](const error_code& e) {
          if (!e) Accept();
        });
        return;
      }
      asio::post(target.Io(), [&target, s = std::move(socket)]() mutable { target.Adopt(std::move(s)); });
      Accept();
    });
  }
};

RelayServer::RelayServer(RelayConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

RelayServer::~RelayServer() { Stop(); }

void RelayServer::Start() {
  Impl& s = *impl_;
  if (s.running) return;
  int n = s.config.threads > 0 ? s.config.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 0; i < n; i++) s.shards.push_back(std::make_unique<Shard>(*s.context));
  asio::io_context& first = s.acceptIo;
  try {
    tcp::resolver resolver(first);
    auto endpoints = resolver.resolve(s.config.address, std::to_string(s.config.port), tcp::resolver::passive);
    tcp::endpoint endpoint = endpoints.begin()->endpoint();
    s.acceptor = std::make_unique<tcp::acceptor>(first);
    s.acceptor->open(endpoint.protocol());
    // Only SO_REUSEADDR: a second relay on a port in use fails to bind instead of sharing it.
    s.acceptor->set_option(tcp::acceptor::reuse_address(true));
    s.acceptor->bind(endpoint);
    s.acceptor->listen(asio::socket_base::max_listen_connections);
    s.port = s.acceptor->local_endpoint().port();
  } catch (...) {
    s.acceptor.reset();
    s.shards.clear();
    throw;
  }
  s.acceptRetry = std::make_unique<asio::steady_timer>(first);
  // The first accept is pending before the acceptor's thread starts; otherwise run() would find no
  // work and return at once.
  s.Accept();
  for (auto& shard : s.shards) shard->Run();
  s.acceptThread = std::thread([&s] {
    try {
      s.acceptIo.run();
    } catch (const std::exception& e) {
      brainory::servers::LogError(std::string("relay: ") + e.what());
    }
  });
  s.running = true;
}

void RelayServer::Stop() {
  Impl& s = *impl_;
  if (!s.running) return;
  s.running = false;
  // The acceptor and its timer are used on their own thread, so they are closed there. Both
  // handler chains then end and the join returns, after which no new Adopt can be posted behind a
  // shard's Drain.
  asio::post(s.acceptIo, [&s] {
    error_code ignored;
    s.acceptor->close(ignored);
    s.acceptRetry->cancel();
  });
  s.acceptThread.join();
  for (auto& shard : s.shards) shard->Drain();
  // A shard's thread ends once its last connection has; a reader that takes nothing is not waited for.
  auto until = Clock::now() + std::chrono::seconds(2);
  while (Clock::now() < until && s.context->connections > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for (auto& shard : s.shards) shard->Stop();
  for (auto& shard : s.shards) shard->Join();
  // Before the shards' loops go: the lobby may still post to them.
  s.lobby->Stop();
  s.acceptor.reset();
  s.acceptRetry.reset();
  for (auto& shard : s.shards) shard.reset();
  s.shards.clear();
}

std::uint16_t RelayServer::Port() const { return impl_->port; }

void RelayServer::Reload(const RelayLimits& limits) { impl_->context->limits.Set(limits); }

void RelayServer::Probe(std::function<void()> done) {
  Impl& s = *impl_;
  if (!s.running) return;
  // One count per shard and one for the acceptor's loop: 4 shards start it at 5, and the handler
  // that takes it from 1 to 0 calls done. When the relay is not running, done is never called.
  auto left = std::make_shared<std::atomic<std::size_t>>(s.shards.size() + 1);
  auto shared = std::make_shared<std::function<void()>>(std::move(done));
  auto arrive = [left, shared] {
    if (left->fetch_sub(1) == 1) (*shared)();
  };
  asio::post(s.acceptIo, arrive);
  for (auto& shard : s.shards) asio::post(shard->Io(), arrive);
}

RelayStats RelayServer::Stats() const {
  const RelayContext& c = *impl_->context;
  // A gauge read below zero is shown as 0, since -1 cast to unsigned would become 2^64 - 1. The
  // values are loaded one after another, so they need not belong to the same instant.
  auto count = [](std::int64_t v) { return static_cast<std::uint64_t>(std::max<std::int64_t>(0, v)); };
  RelayStats st{count(c.connections), count(c.rooms), count(c.waiting), c.relayed.load(), c.dropped.load(),
                c.accepted.load(), c.roomsMade.load()};
  for (std::size_t i = 0; i < kDropCauses; i++) st.drops[i] = c.drops[i].load();
  return st;
}

const char* DropCauseName(DropCause cause) {
  switch (cause) {
    case DropCause::NoJoinInTime: return "no_join_in_time";
    case DropCause::NotJoin: return "not_join";
    case DropCause::Malformed: return "malformed";
    case DropCause::TooManyMessages: return "too_many_messages";
    case DropCause::SlowReader: return "slow_reader";
    case DropCause::Idle: return "idle";
  }
  // Reached only by a value outside the enumerators.
  return "other";
}

std::string RelayServer::Describe() const {
  RelayStats st = Stats();
  return "connections=" + std::to_string(st.connections) + " rooms=" + std::to_string(st.rooms) +
         " waiting=" + std::to_string(st.waiting) + " relayed=" + std::to_string(st.relayed) +
         " dropped=" + std::to_string(st.dropped) + impl_->lobby->Describe();
}

}  // namespace relay
