#include "servers/relay/relay_server.h"

#include <array>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include "core/multiplayer/messages/relay_wire.h"
#include "host/base/log.h"
#include "servers/relay/message_framer.h"
#include "servers/relay/relay_ids.h"

namespace relay {

namespace wire = vornix::multiplayer::relay_wire;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
// A record on its way to one or more clients, built once.
using Record = std::shared_ptr<const std::string>;

namespace detail {

class Session;
struct Shard;

// Members are only ever reached through weak references and their own executor, so no thread
// holds another thread's session alive.
struct Room {
  struct Member {
    std::string id;
    std::weak_ptr<Session> session;
    asio::any_io_executor executor;
  };
  std::vector<Member> members;
  std::string roster;
  std::atomic<bool> broken{false};  // a member has left
};

inline Record MakeRecord(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

}  // namespace detail

using detail::Session;
using detail::Shard;

struct RelayServer::Impl {
  explicit Impl(RelayConfig c) : config(std::move(c)), ids(std::random_device{}() * 0x100000001ull ^ std::random_device{}()) {}

  RelayConfig config;
  IdSource ids;
  std::atomic<std::int64_t> connections{0}, rooms{0}, waitingCount{0};
  std::atomic<std::uint64_t> relayed{0}, dropped{0};

  // Pairing in the order joins arrive, across every thread.
  std::mutex matchLock;
  std::weak_ptr<Session> waiting;

  std::vector<std::unique_ptr<Shard>> shards;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::unique_ptr<asio::steady_timer> acceptRetry;
  std::size_t nextShard = 0;
  std::uint16_t port = 0;
  bool running = false;

  void Accept();
};

namespace detail {

struct Shard {
  explicit Shard(RelayServer::Impl& s) : server(s) {}
  RelayServer::Impl& server;
  // Declared first, destroyed last: the sessions' sockets belong to it.
  asio::io_context io{1};
  asio::steady_timer sweep{io};
  std::unordered_map<Session*, std::shared_ptr<Session>> sessions;
  std::thread thread;

  void Adopt(tcp::socket socket);
  void Sweep();
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(Shard& shard, tcp::socket socket) : shard_(shard), server_(shard.server), socket_(std::move(socket)) {}

  void Start() {
    asio::error_code ignored;
    socket_.set_option(tcp::no_delay(true), ignored);
    lastHeard_ = tokenTime_ = Clock::now();
    tokens_ = Burst();
    server_.connections++;
    Read();
  }

  // On this session's thread from here on.
  void Deliver(const Record& record) {
    if (state_ == State::Closed) return;
    if (queued_ + record->size() > server_.config.limits.maxQueuedBytes)
      return Close("it reads too slowly (" + std::to_string(queued_) + " bytes waiting)", true);
    queued_ += record->size();
    outbox_.push_back(record);
    if (!writing_) WriteNext();
  }

  // The room was made on the joiner's thread; this is the earlier joiner hearing of it.
  void Paired(const std::shared_ptr<Room>& room, const std::string& peerId) {
    if (state_ == State::Closed) return Left(*room);
    room_ = room;
    Deliver(MakeRecord(wire::CommandRecord(wire::kOnPeerConnected, peerId)));
    Deliver(MakeRecord(wire::CommandRecord(wire::kOnRoomConnected, room->roster)));
  }

  bool IdleAt(Clock::time_point now) const {
    double limit = state_ == State::Handshake ? server_.config.limits.handshakeSeconds : server_.config.limits.idleSeconds;
    return std::chrono::duration<double>(now - lastHeard_).count() > limit;
  }
  bool Joined() const { return state_ == State::Joined; }

  // brokeARule: counted and logged; an ordinary hang-up is neither.
  void Close(const std::string& reason, bool brokeARule) {
    if (state_ == State::Closed) return;
    bool joined = state_ == State::Joined;
    state_ = State::Closed;
    if (brokeARule) {
      server_.dropped++;
      host::Log::Warning("relay: " + (id_.empty() ? std::string("a client") : id_) + " dropped: " + reason);
    }
    if (joined) {
      std::lock_guard guard(server_.matchLock);
      if (server_.waiting.lock().get() == this) {
        server_.waiting.reset();
        server_.waitingCount--;
      }
    }
    if (room_) Left(*room_);
    asio::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    server_.connections--;
    shard_.sessions.erase(this);
  }

 private:
  enum class State : std::uint8_t { Handshake, Joined, Closed };

  double Burst() const { return 2 * server_.config.limits.messagesPerSecond; }

  void Read() {
    socket_.async_read_some(asio::buffer(buffer_), [self = shared_from_this()](const asio::error_code& ec, std::size_t n) {
      if (self->state_ == State::Closed) return;
      if (ec) return self->Close(ec.message(), false);
      self->lastHeard_ = Clock::now();
      self->Consume(std::span<const std::uint8_t>(self->buffer_.data(), n));
      if (self->state_ != State::Closed) self->Read();
    });
  }

  // Whole messages are relayed straight from the read; only a message's unfinished end is kept.
  void Consume(std::span<const std::uint8_t> fresh) {
    bool kept = !pending_.empty();
    if (kept) pending_.insert(pending_.end(), fresh.begin(), fresh.end());
    std::span<const std::uint8_t> data = kept ? std::span<const std::uint8_t>(pending_) : fresh;
    std::size_t used = 0;
    if (state_ == State::Handshake) {
      std::size_t n = std::min(data.size(), wire::kJoin.size());
      if (std::memcmp(data.data(), wire::kJoin.data(), n) != 0) return Close("it did not begin with \"join\"", true);
      if (n < wire::kJoin.size()) return Keep(data, kept, 0);
      used = n;
      Join();
    }
    while (state_ == State::Joined && used < data.size()) {
      auto rest = data.subspan(used);
      Frame f = FrameMessage(rest, server_.config.limits.maxMessageBytes);
      if (f.status == Frame::Status::NeedMore) break;
      if (f.status == Frame::Status::Malformed) return Close("not a race message: " + f.error, true);
      if (!TakeToken())
        return Close("more than " + std::to_string(server_.config.limits.messagesPerSecond) + " messages a second", true);
      Relay(rest.first(f.size));
      used += f.size;
    }
    if (state_ != State::Closed) Keep(data, kept, used);
  }

  void Keep(std::span<const std::uint8_t> data, bool kept, std::size_t used) {
    if (kept) {
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
    } else {
      pending_.assign(data.begin() + static_cast<std::ptrdiff_t>(used), data.end());
    }
    if (pending_.empty() && pending_.capacity() > 4096) pending_.shrink_to_fit();
  }

  bool TakeToken() {
    auto now = Clock::now();
    double rate = server_.config.limits.messagesPerSecond;
    tokens_ = std::min(Burst(), tokens_ + std::chrono::duration<double>(now - tokenTime_).count() * rate);
    tokenTime_ = now;
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
  }

  void Join() {
    state_ = State::Joined;
    id_ = server_.ids.Next();
    std::string peerId;
    std::weak_ptr<Session> peer;
    asio::any_io_executor peerExecutor;
    bool paired = false;
    {
      // Taken before the player hears its id: a player who has its id is already in line, so a
      // later joiner never overtakes it.
      std::lock_guard guard(server_.matchLock);
      // While the partner waits here it is still in its shard's map, so the strong reference
      // taken under the lock is never the last one.
      if (auto partner = server_.waiting.lock()) {
        peerId = partner->id_;
        peer = partner;
        peerExecutor = partner->socket_.get_executor();
        server_.waiting.reset();
        server_.waitingCount--;
        paired = true;
      } else {
        server_.waiting = weak_from_this();
        server_.waitingCount++;
      }
    }
    // A pairing made on another thread reaches this session through its own executor, after
    // this call: the id always comes first.
    Deliver(MakeRecord(wire::CommandRecord(wire::kUid, id_)));
    if (!paired) return;
    auto room = std::make_shared<Room>();
    room->members.push_back({peerId, peer, peerExecutor});
    room->members.push_back({id_, weak_from_this(), socket_.get_executor()});
    room->roster = peerId + "," + id_;
    room_ = room;
    server_.rooms++;
    Deliver(MakeRecord(wire::CommandRecord(wire::kOnPeerConnected, peerId)));
    Deliver(MakeRecord(wire::CommandRecord(wire::kOnRoomConnected, room->roster)));
    if (peerExecutor == socket_.get_executor()) {
      if (auto p = peer.lock()) p->Paired(room, id_);
      return;
    }
    asio::post(peerExecutor, [peer, room, myId = id_] {
      if (auto p = peer.lock()) p->Paired(room, myId);
    });
  }

  void Relay(std::span<const std::uint8_t> message) {
    if (!room_) return;  // no one to hear it yet
    std::string text;
    text.reserve(id_.size() + message.size() + message.size() / 16 + 3);
    text += '@';
    text += id_;
    text += '|';
    wire::AppendEscaped(text, message);
    text += static_cast<char>(wire::kRecordEnd);
    Broadcast(*room_, MakeRecord(std::move(text)));
    server_.relayed++;
  }

  // To every other member, on its own thread: at once when that is this thread (everything
  // between two sessions of one thread happens in order there), posted otherwise (the posts
  // keep their order too).
  void Broadcast(const Room& room, const Record& record) {
    for (auto& m : room.members) {
      if (m.id == id_) continue;
      if (m.executor == socket_.get_executor()) {
        if (auto p = m.session.lock()) p->Deliver(record);
        continue;
      }
      asio::post(m.executor, [w = m.session, record] {
        if (auto p = w.lock()) p->Deliver(record);
      });
    }
  }

  void Left(Room& room) {
    if (!room.broken.exchange(true)) server_.rooms--;
    Broadcast(room, MakeRecord(wire::CommandRecord(wire::kOnPeerDisconnected, id_)));
  }

  void WriteNext() {
    writing_ = true;
    asio::async_write(socket_, asio::buffer(*outbox_.front()), [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
      self->writing_ = false;
      if (self->state_ == State::Closed) return;
      if (ec) return self->Close(ec.message(), false);
      self->queued_ -= self->outbox_.front()->size();
      self->outbox_.erase(self->outbox_.begin());
      if (!self->outbox_.empty()) self->WriteNext();
    });
  }

  Shard& shard_;
  RelayServer::Impl& server_;
  tcp::socket socket_;
  State state_ = State::Handshake;
  std::string id_;
  std::shared_ptr<Room> room_;
  std::array<std::uint8_t, 512> buffer_;
  std::vector<std::uint8_t> pending_;
  std::vector<Record> outbox_;
  std::size_t queued_ = 0;
  bool writing_ = false;
  Clock::time_point lastHeard_;
  double tokens_ = 0;
  Clock::time_point tokenTime_;
};

void Shard::Adopt(tcp::socket socket) {
  auto session = std::make_shared<Session>(*this, std::move(socket));
  sessions.emplace(session.get(), session);
  session->Start();
}

void Shard::Sweep() {
  sweep.expires_after(std::chrono::seconds(1));
  sweep.async_wait([this](const asio::error_code& ec) {
    if (ec) return;
    auto now = Clock::now();
    std::vector<std::shared_ptr<Session>> idle;
    for (auto& [raw, session] : sessions)
      if (session->IdleAt(now)) idle.push_back(session);
    for (auto& s : idle) s->Close(s->Joined() ? "nothing heard for too long" : "no \"join\" in time", s->Joined());
    Sweep();
  });
}

}  // namespace detail

void RelayServer::Impl::Accept() {
  Shard& target = *shards[nextShard++ % shards.size()];
  acceptor->async_accept(target.io, [this, &target](const asio::error_code& ec, tcp::socket socket) {
    if (!acceptor->is_open()) return;
    if (ec) {
      // Out of descriptors: wait a little instead of spinning on the same error.
      host::Log::Warning("relay: accept failed: " + ec.message());
      acceptRetry->expires_after(std::chrono::milliseconds(100));
      acceptRetry->async_wait([this](const asio::error_code& e) {
        if (!e) Accept();
      });
      return;
    }
    asio::post(target.io, [&target, s = std::move(socket)]() mutable { target.Adopt(std::move(s)); });
    Accept();
  });
}

RelayServer::RelayServer(RelayConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

RelayServer::~RelayServer() { Stop(); }

void RelayServer::Start() {
  Impl& s = *impl_;
  if (s.running) return;
  int n = s.config.threads > 0 ? s.config.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 0; i < n; i++) s.shards.push_back(std::make_unique<Shard>(s));
  asio::io_context& first = s.shards[0]->io;
  try {
    tcp::resolver resolver(first);
    auto endpoints = resolver.resolve(s.config.address, std::to_string(s.config.port), tcp::resolver::passive);
    tcp::endpoint endpoint = endpoints.begin()->endpoint();
    s.acceptor = std::make_unique<tcp::acceptor>(first);
    s.acceptor->open(endpoint.protocol());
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
  s.Accept();
  for (auto& shard : s.shards) {
    Shard* sh = shard.get();
    asio::post(sh->io, [sh] { sh->Sweep(); });
    sh->thread = std::thread([sh] {
      for (;;) {
        try {
          sh->io.run();
          return;
        } catch (const std::exception& e) {
          host::Log::Error(std::string("relay: ") + e.what());
        }
      }
    });
  }
  s.running = true;
}

void RelayServer::Stop() {
  Impl& s = *impl_;
  if (!s.running) return;
  s.running = false;
  for (auto& shard : s.shards) shard->io.stop();
  for (auto& shard : s.shards)
    if (shard->thread.joinable()) shard->thread.join();
  asio::error_code ignored;
  s.acceptor->close(ignored);
  s.acceptor.reset();
  s.acceptRetry.reset();
  // The first shard's queue may hold an accept meant for another shard's context: it goes first.
  for (auto& shard : s.shards) shard.reset();
  s.shards.clear();
}

std::uint16_t RelayServer::Port() const { return impl_->port; }

RelayStats RelayServer::Stats() const {
  const Impl& s = *impl_;
  auto count = [](std::int64_t v) { return static_cast<std::uint64_t>(std::max<std::int64_t>(0, v)); };
  return {count(s.connections), count(s.rooms), count(s.waitingCount), s.relayed.load(), s.dropped.load()};
}

std::string RelayServer::Describe() const {
  RelayStats st = Stats();
  return "connections=" + std::to_string(st.connections) + " rooms=" + std::to_string(st.rooms) +
         " waiting=" + std::to_string(st.waiting) + " relayed=" + std::to_string(st.relayed) +
         " dropped=" + std::to_string(st.dropped);
}

}  // namespace relay
