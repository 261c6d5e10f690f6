// SPDX-License-Identifier: MIT
#include "core/multiplayer/relay_connection.h"

#include <algorithm>
#include <stdexcept>

#include <asio/connect.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "core/multiplayer/messages/relay_wire.h"
#include "host/base/log.h"

namespace vornix::multiplayer {

using iigoogleplay::ParticipantList;

RelayConnection::RelayConnection(std::string host, int port, std::shared_ptr<InboxQueue> inbox)
    : host_(std::move(host)), port_(port), inbox_(std::move(inbox)) {}

RelayConnection::~RelayConnection() { Close(); }

// The resolve is queued before the thread starts, so io_.run() has work and does not return at
// once. From here the handlers run on thread_; they hold a raw this, which is valid because the
// destructor joins that thread first.
void RelayConnection::Start() {
  StopSocketListener = false;
  resolver_.async_resolve(host_, std::to_string(port_), [this](const asio::error_code& ec, auto results) {
    if (ec) return Fail("resolving " + host_ + ": " + ec.message());
    asio::async_connect(socket_, results, [this](const asio::error_code& ec, const asio::ip::tcp::endpoint&) {
      if (ec) return Fail("connecting to " + host_ + ":" + std::to_string(port_) + ": " + ec.message());
      OnConnected();
    });
  });
  thread_ = std::thread([this] {
    try {
      io_.run();
    } catch (const std::exception& e) {
      host::Log::Error(std::string("relay connection: ") + e.what());
    }
  });
}

void RelayConnection::OnConnected() {
  // Sends small packets at once instead of letting TCP gather them, which would delay moves.
  socket_.set_option(asio::ip::tcp::no_delay(true));
  participants_.clear();
  uid_.clear();
  // Queued before connected_ is set. Send drops messages until then, so the join is the first
  // thing the relay reads.
  Write(std::vector<std::uint8_t>(relay_wire::kJoin.begin(), relay_wire::kJoin.end()));
  connected_ = true;
  Push(InboxKind::Connected, {}, 1);
  Read();
}

void RelayConnection::Send(std::vector<std::uint8_t> bytes) {
  if (!connected_) return;
  // Callers may be on another thread. Posting keeps the write queue and the socket on the
  // connection's own thread, so neither needs a lock.
  asio::post(io_, [this, bytes = std::move(bytes)]() mutable { Write(std::move(bytes)); });
}

void RelayConnection::Write(std::vector<std::uint8_t> bytes) {
  if (failed_ || StopSocketListener) return;
  writes_.push_back(std::move(bytes));
  // A size of 1 means no write is under way, so this one starts the chain. With 2 or more, the
  // handler in WriteNext reaches the new entry in its turn, and two writes never mix their bytes
  // on the socket.
  if (writes_.size() == 1) WriteNext();
}

void RelayConnection::WriteNext() {
  asio::async_write(socket_, asio::buffer(writes_.front()), [this](const asio::error_code& ec, std::size_t) {
    if (ec) return Fail("sending: " + ec.message());
    // The socket reads straight from the front entry, so it may be removed only once its write has
    // completed.
    writes_.pop_front();
    if (!writes_.empty()) WriteNext();
  });
}

void RelayConnection::Read() {
  socket_.async_read_some(asio::buffer(readBuffer_), [this](const asio::error_code& ec, std::size_t n) {
    // Tested before the error code: closing the socket on purpose also completes this read with an
    // error, which must not count as a new failure.
    if (StopSocketListener) return;
    if (ec) return Fail(ec == asio::error::eof ? std::string("the relay closed the connection") : "reading: " + ec.message());
    try {
      Received(n);
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
    Read();
  });
}

void RelayConnection::Received(std::size_t n) {
  pending_.insert(pending_.end(), readBuffer_.begin(), readBuffer_.begin() + static_cast<std::ptrdiff_t>(n));
  auto last = std::find(pending_.rbegin(), pending_.rend(), relay_wire::kRecordEnd);
  if (last == pending_.rend()) {
    // Only an unfinished record is limited; exactly kMaxPendingRecord bytes still pass. The
    // exception reaches Read, which ends the connection through Fail.
    if (pending_.size() > kMaxPendingRecord)
      throw std::runtime_error("a record of more than " + std::to_string(kMaxPendingRecord) + " bytes");
    return;
  }
  // Records up to the last 0x26 are whole; what follows it waits for the next read.
  auto complete = pending_.rend() - last;
  // The distance from the reverse iterator counts the end byte too. With six bytes pending and the
  // last end byte at index 3, complete is 4: four bytes are parsed and two stay.
  std::vector<std::uint8_t> whole(pending_.begin(), pending_.begin() + complete);
  pending_.erase(pending_.begin(), pending_.begin() + complete);
  if (auto records = SocketRoomClient::MyRead(whole, static_cast<int>(whole.size())))
    for (auto& r : *records) Apply(r);
}

void RelayConnection::Apply(const ServerResponse& r) {
  auto sortedAdd = [this](const std::string& id) {
    participants_.push_back(SocketRoomClient::MakeParticipant(id));
    iigoogleplay::SortParticipants(participants_);
  };
  if (r.cmd == "uid") {
    uid_ = r.uid;
    sortedAdd(r.uid);
    Push(InboxKind::Identity, r.uid, 0, true);
  } else if (r.cmd == "onpeerconnected") {
    sortedAdd(r.uid);
    // This event carries the list that already holds the new peer, so it goes ahead of
    // PeerConnected, which carries only the id.
    Push(InboxKind::RoomProgress, {}, 14, true);
    Push(InboxKind::PeerConnected, r.uid);
  } else if (r.cmd == "onroomconnected") {
    ParticipantList room;
    for (auto& id : r.uids) room.push_back(SocketRoomClient::MakeParticipant(id));
    // Replaces the list built up so far, in the order the relay sent; no sort is applied here.
    participants_ = std::move(room);
    Push(InboxKind::RoomConnected, {}, 0, true);
  } else if (r.cmd == "onpeerdisconnected") {
    std::erase_if(participants_, [&](const auto& p) { return p->ParticipantId() == r.uid; });
    Push(InboxKind::PeerDisconnected, r.uid, 0, true);
  } else if (r.cmd == "playermsg") {
    Inbox e;
    e.type = InboxKind::Message;
    e.uid = r.uid;
    e.data = r.data;
    inbox_->Push(std::move(e));
  }
  host::Log::Info("Recived: " + r.cmd);
}

void RelayConnection::Push(InboxKind type, std::string uid, float val, bool withParticipants) {
  Inbox e;
  e.type = type;
  e.uid = std::move(uid);
  e.val = val;
  // A copy of the list as it is now, since later records change participants_ on this thread while
  // the event waits in the queue.
  if (withParticipants) e.participants = participants_;
  inbox_->Push(std::move(e));
}

void RelayConnection::Fail(const std::string& what) {
  // A broken socket can fail both a read and a write; only the first is reported. A deliberate
  // Close has set the stop flag, so it raises no event.
  if (failed_ || StopSocketListener) return;
  failed_ = true;
  bool wasConnected = connected_.exchange(false);
  host::Log::Error("SocketRoomClient > " + what);
  host::Log::Warning(">StopSocketListener 1");
  host::Log::Error(">TCP QUIT");
  StopSocketListener = true;
  asio::error_code ignored;
  socket_.close(ignored);
  // A connection that had been up reports ConnectionLost. One that never came up reports Connected
  // with 0, where success sends 1, so whoever waits for the outcome gets an answer either way.
  Push(wasConnected ? InboxKind::ConnectionLost : InboxKind::Connected, {}, 0);
}

// The loop is stopped and its thread joined before the socket is touched here, so no handler uses
// it at the same time. Writes still queued are abandoned. A second call finds no thread to join.
// It must not run on the connection's own thread, which cannot join itself.
void RelayConnection::Close() {
  bool running = thread_.joinable();
  StopSocketListener = true;
  connected_ = false;
  io_.stop();
  if (running) {
    thread_.join();
    host::Log::Warning(">StopSocketListener 2");
  }
  asio::error_code ignored;
  socket_.close(ignored);
}

}  // namespace vornix::multiplayer
