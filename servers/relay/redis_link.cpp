// SPDX-License-Identifier: MIT
#include "servers/relay/redis_link.h"

#include <hiredis/async.h>
#include <hiredis/hiredis.h>

#include <charconv>
#include <stdexcept>

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>

namespace relay {

namespace asio = boost::asio;

// Runs hiredis's asynchronous Redis client on a Boost.Asio loop, from parsing the address to
// commands and one subscription. Connect opens the context and ties it to a Socket, whose hooks
// turn hiredis's wishes to read and write into waits on the descriptor. OnConnected authenticates
// if there is a password, then Ready lets Command and Subscribe through; until then both return
// false. Trouble is reported through Failed, while Close ends the link silently. ac_ is the shared
// mark of the current connection: callbacks that find another value there do nothing.
std::string RedisAddress::Shown() const {
  if (host.empty()) return unixPath;
  return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

RedisAddress ParseRedisAddress(std::string_view text) {
  RedisAddress a;
  if (text.empty()) throw std::invalid_argument("it is empty");
  if (text.front() == '/') {
    a.unixPath = std::string(text);
    return a;
  }
  std::string_view host = text, port;
  if (text.front() == '[') {
    auto close = text.find(']');
    if (close == std::string_view::npos) throw std::invalid_argument("an IPv6 address without its closing ]");
    host = text.substr(1, close - 1);
    auto rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') throw std::invalid_argument("something other than :port after the address");
      port = rest.substr(1);
    }
  } else if (auto colon = text.rfind(':'); colon != std::string_view::npos) {
    // More than one colon without brackets is ambiguous: in "fe80::1" the last group could be read
    // as a port.
    if (text.find(':') != colon) throw std::invalid_argument("an IPv6 address must be written in brackets");
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  if (host.empty()) throw std::invalid_argument("no host");
  a.host = std::string(host);
  // The test of the last character catches "host:", where the port is empty but was announced.
  // With no colon at all, the address keeps its default port.
  if (!port.empty() || text.back() == ':') {
    int p = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), p);
    // from_chars stops at the first character that is no digit, so "63x9" would pass as 63 without
    // the comparison of end.
    if (error != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535)
      throw std::invalid_argument("the port is not a number from 1 to 65535");
    a.port = p;
  }
  return a;
}

// hiredis's event hooks over the connection's descriptor. Pending waits hold it, so it outlives
// the context; hiredis closes the descriptor itself, after cleanup has let go of it.
struct RedisLink::Socket : std::enable_shared_from_this<Socket> {
  explicit Socket(asio::io_context& io) : fd(io) {}
  asio::posix::stream_descriptor fd;
  redisAsyncContext* ac = nullptr;
  // The want flags hold what hiredis last asked for; reading and writing mark a wait or posted
  // write still outstanding, so that there is at most one of each.
  bool wantRead = false, wantWrite = false, reading = false, writing = false;

  void ArmRead() {
    if (reading || !ac || !wantRead) return;
    reading = true;
    fd.async_wait(asio::posix::descriptor_base::wait_read, [self = shared_from_this()](const boost::system::error_code& ec) {
      // Cleared before the checks, so that a later AddRead can arm again even when this wait came
      // to nothing.
      self->reading = false;
      if (ec || !self->ac || !self->wantRead) return;
      redisAsyncHandleRead(self->ac);
      // Handling the read may have freed the context. Cleanup has then set ac to null and ArmRead
      // returns at once; self keeps the Socket alive for that test.
      self->ArmRead();
    });
  }
  // Commands issued while one handler runs go out in one write at its end, without waiting for
  // the socket to say it is writable (it nearly always is); only a full socket is waited on.
  void WriteSoon() {
    if (writing || !ac || !wantWrite) return;
    writing = true;
    asio::post(fd.get_executor(), [self = shared_from_this()] {
      self->writing = false;
      if (!self->ac || !self->wantWrite) return;
      redisAsyncHandleWrite(self->ac);
      self->ArmWrite();
    });
  }
  void ArmWrite() {
    if (writing || !ac || !wantWrite) return;
    writing = true;
    fd.async_wait(asio::posix::descriptor_base::wait_write, [self = shared_from_this()](const boost::system::error_code& ec) {
      self->writing = false;
      if (ec || !self->ac || !self->wantWrite) return;
      redisAsyncHandleWrite(self->ac);
      self->ArmWrite();
    });
  }

  static Socket& Of(void* data) { return *static_cast<Socket*>(data); }
  static void AddRead(void* data) {
    Of(data).wantRead = true;
    Of(data).ArmRead();
  }
  // A wait already under way is not cancelled; its handler sees the flag and does nothing.
  static void DelRead(void* data) { Of(data).wantRead = false; }
  static void AddWrite(void* data) {
    Of(data).wantWrite = true;
    // Until connected, writable means the connection is made.
    if (Of(data).ac && (Of(data).ac->c.flags & REDIS_CONNECTED))
      Of(data).WriteSoon();
    else
      Of(data).ArmWrite();
  }
  static void DelWrite(void* data) { Of(data).wantWrite = false; }
  static void Cleanup(void* data) {
    Socket& s = Of(data);
    s.ac = nullptr;
    s.wantRead = s.wantWrite = false;
    // release cancels the waits and gives up the descriptor without closing it. Otherwise the
    // Socket's destructor would close a number hiredis also closes, which by then may belong to
    // another file.
    if (s.fd.is_open()) s.fd.release();
  }
};

namespace {

struct Pending {
  RedisLink::Done done;
};

// hiredis calls this once per accepted command, with null if the connection ends first, so the
// Pending is freed here. The reply belongs to hiredis, which frees it afterwards: done must copy
// what it wants to keep.
void OnReply(redisAsyncContext*, void* reply, void* data) {
  std::unique_ptr<Pending> p(static_cast<Pending*>(data));
  if (p->done) p->done(static_cast<const redisReply*>(reply));
}

// Runs many times for one command, so unlike OnReply it frees nothing; the link owns the function.
void OnSubscription(redisAsyncContext*, void* reply, void* data) {
  (*static_cast<std::function<void(const redisReply*)>*>(data))(static_cast<const redisReply*>(reply));
}

std::string ErrorOf(const redisAsyncContext* ac, const char* otherwise) {
  return ac && ac->err && ac->errstr[0] ? std::string(ac->errstr) : std::string(otherwise);
}

}  // namespace

RedisLink::RedisLink(asio::io_context& io, RedisAddress address, std::chrono::milliseconds connectTime)
    : io_(io), address_(std::move(address)), connectTime_(connectTime), connectTimer_(io) {}

RedisLink::~RedisLink() { Close(); }

void RedisLink::Connect(std::function<void()> up, std::function<void(std::string why)> down) {
  Close();
  onUp_ = std::move(up);
  onDown_ = std::move(down);
  // A host name is looked up by hiredis itself, which blocks this loop (and only this one) meanwhile.
  ac_ = address_.host.empty() ? redisAsyncConnectUnix(address_.unixPath.c_str())
                              : redisAsyncConnect(address_.host.c_str(), address_.port);
  if (!ac_ || ac_->err) {
    std::string why = ErrorOf(ac_, "out of memory");
    // hiredis can return a context that already carries an error, and that one still has to be
    // freed.
    if (ac_) redisAsyncFree(ac_);
    ac_ = nullptr;
    return Failed(why);
  }
  // Each connection gets a new Socket, so late handlers of an old one see their own null ac and
  // never the new context.
  socket_ = std::make_shared<Socket>(io_);
  socket_->ac = ac_;
  boost::system::error_code ec;
  socket_->fd.assign(ac_->c.fd, ec);
  if (ec) {
    // The cleanup hook is not installed yet, so the pointer is cleared by hand.
    socket_->ac = nullptr;
    redisAsyncFree(ac_);
    ac_ = nullptr;
    return Failed(ec.message());
  }
  ac_->data = this;
  ac_->ev.data = socket_.get();
  ac_->ev.addRead = Socket::AddRead;
  ac_->ev.delRead = Socket::DelRead;
  ac_->ev.addWrite = Socket::AddWrite;
  ac_->ev.delWrite = Socket::DelWrite;
  ac_->ev.cleanup = Socket::Cleanup;
  redisAsyncSetDisconnectCallback(ac_, OnDisconnected);
  // Set last: it asks for the first write event, which tells that the connection is made.
  redisAsyncSetConnectCallback(ac_, OnConnected);
  connectTimer_.expires_after(connectTime_);
  connectTimer_.async_wait([this](const boost::system::error_code& e) {
    if (e || up_ || !ac_) return;
    // Before Close, which clears onDown_ and would lose the reason.
    Failed("no answer within " + std::to_string(connectTime_.count()) + " ms");
    Close();
  });
}

void RedisLink::OnConnected(const redisAsyncContext* ac, int status) {
  auto* self = static_cast<RedisLink*>(ac->data);
  if (!self || self->ac_ != ac) return;
  if (status != REDIS_OK) {
    // hiredis frees the context when this returns.
    std::string why = ErrorOf(ac, "connection failed");
    self->ac_ = nullptr;
    return self->Failed(why);
  }
  if (self->address_.password.empty()) return self->Ready();
  // Sent directly because Command refuses while up_ is false. The connect timer keeps running, so
  // it also limits the wait for this answer.
  auto* pending = new Pending{[self](const redisReply* r) {
    if (!r) return;  // the disconnect tells
    if (r->type == REDIS_REPLY_ERROR) {
      self->Failed("Redis refused the password");
      return self->Close();
    }
    self->Ready();
  }};
  const char* argv[] = {"AUTH", self->address_.password.c_str()};
  std::size_t lengths[] = {4, self->address_.password.size()};
  // A command that was not accepted gets no callback, so its Pending must be deleted here.
  if (redisAsyncCommandArgv(self->ac_, OnReply, pending, 2, argv, lengths) != REDIS_OK) delete pending;
}

void RedisLink::OnDisconnected(const redisAsyncContext* ac, int) {
  auto* self = static_cast<RedisLink*>(ac->data);
  if (!self || self->ac_ != ac) return;  // closed by us
  std::string why = ErrorOf(ac, "the connection was closed");
  self->ac_ = nullptr;
  self->Failed(why);
}

void RedisLink::Ready() {
  up_ = true;
  connectTimer_.cancel();
  // Posted rather than called, so the callback runs outside hiredis's own and is free to close or
  // reconnect. onDown_ stays in place for a later loss of the connection.
  if (auto up = std::exchange(onUp_, nullptr)) asio::post(io_, std::move(up));
}

// Taking onDown_ out makes this report at most once per Connect, even if several failures follow
// one another.
void RedisLink::Failed(std::string why) {
  up_ = false;
  connectTimer_.cancel();
  onUp_ = nullptr;
  if (auto down = std::exchange(onDown_, nullptr)) asio::post(io_, [down, why = std::move(why)] { down(why); });
}

// When this returns false, done is never called. Lengths go along with the pointers, so arguments
// may hold zero bytes and need no terminator; hiredis copies them, so the views need to last only
// for the call.
bool RedisLink::Command(const std::vector<std::string_view>& args, Done done) {
  if (!ac_ || !up_) return false;
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (auto a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  auto* pending = new Pending{std::move(done)};
  if (redisAsyncCommandArgv(ac_, OnReply, pending, static_cast<int>(args.size()), argv.data(), lengths.data()) !=
      REDIS_OK) {
    delete pending;
    return false;
  }
  return true;
}

bool RedisLink::Subscribe(std::string_view channel, std::function<void(const redisReply*)> onMessage) {
  if (!ac_ || !up_) return false;
  // Kept on the heap because hiredis holds its bare address for as long as messages may come.
  subscription_ = std::make_unique<std::function<void(const redisReply*)>>(std::move(onMessage));
  const char* argv[] = {"SUBSCRIBE", channel.data()};
  std::size_t lengths[] = {9, channel.size()};
  return redisAsyncCommandArgv(ac_, OnSubscription, subscription_.get(), 2, argv, lengths) == REDIS_OK;
}

void RedisLink::Close() {
  connectTimer_.cancel();
  up_ = false;
  onUp_ = nullptr;
  onDown_ = nullptr;
  // ac_ is emptied before the free, so a callback run by it that issues a Command is refused. A
  // second Close finds null and frees nothing.
  if (redisAsyncContext* ac = std::exchange(ac_, nullptr)) {
    // Replies still awaited get nullptr from here, and the disconnect callback sees ac_ changed.
    redisAsyncFree(ac);
  }
  // Comes after the free, because the cleanup hook reaches the Socket through a bare pointer. If
  // Close was called from within a reply, hiredis puts off the free until that callback returns,
  // and the running handler's self holds the Socket until then.
  socket_.reset();
}

}  // namespace relay
