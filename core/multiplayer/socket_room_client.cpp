// SPDX-License-Identifier: MIT
#include "core/multiplayer/socket_room_client.h"

#include <algorithm>
#include <stdexcept>

#include "core/multiplayer/messages/relay_wire.h"
#include "core/multiplayer/relay_connection.h"
#include "host/base/log.h"
#include "host/base/text.h"

namespace vornix::multiplayer {

using iigoogleplay::RoomListener;
using iigoogleplay::Participant;
using iigoogleplay::ParticipantList;

// Turns the relay's byte stream into parsed records and runs the frame-loop side of a room.
// StartConnect resets the room state and hands a new connection the shared queue; Update drains
// that queue, and Handle applies each entry to the participant list before the listener hears of
// it. The parser at the top keeps no state between calls. Order matters in two places: the
// identity entry has to be handled before the room-connected one, which looks up the local player
// by the stored id, and a connection must be closed before the queue is cleared.
void InboxQueue::Push(Inbox entry) {
  std::lock_guard guard(lock_);
  entries_.push_back(std::move(entry));
}

// The emptiness check and the removal share one lock, so an entry cannot vanish between them. The
// entry is moved out and returned by value, so the caller handles it with the lock released; a
// handler may then call Clear, through LeaveRoom, without deadlocking on the non-recursive mutex.
std::optional<Inbox> InboxQueue::TryPop() {
  std::lock_guard guard(lock_);
  if (entries_.empty()) return std::nullopt;
  Inbox e = std::move(entries_.front());
  entries_.pop_front();
  return e;
}

void InboxQueue::Clear() {
  std::lock_guard guard(lock_);
  entries_.clear();
}

// A snapshot only: the connection thread may push another entry as soon as the lock is released.
std::size_t InboxQueue::Size() const {
  std::lock_guard guard(lock_);
  return entries_.size();
}

namespace {

// Not an owner. Awake sets it, and OnDestroy and the destructor clear it only when it points at
// the client being torn down, so a duplicate that removes itself leaves the first client
// registered.
SocketRoomClient* g_instance = nullptr;

[[noreturn]] void NotImplemented(const char* what) {
  throw std::logic_error(std::string("SocketRoomClient > ") + what + ": not implemented");
}

// The first byte picks the form: '@' is a player message, '$' a relay command, and anything else
// comes back with just its text and an empty cmd. MyRead stops before an empty piece, so there is
// a first byte to look at.
ServerResponse ParseRecord(std::span<const std::uint8_t> chunk) {
  ServerResponse r;
  r.AsString.assign(chunk.begin(), chunk.end());
  r.firstByte = r.AsString[0];
  if (r.firstByte != '@' && r.firstByte != '$') return r;
  // Only the first bar separates, so later ones belong to the payload: "@ab|x|y" has its bar at
  // index 3, which gives the head "ab" and the data "x|y".
  std::size_t bar = r.AsString.find('|');
  if (bar == std::string::npos)
    throw std::runtime_error("relay record without '|': " + r.AsString.substr(0, 64));
  std::string head = r.AsString.substr(1, bar - 1);
  if (r.firstByte == '@') {
    r.cmd = "playermsg";
    r.uid = head;
    // Unescaping comes after the record has been cut and its bar found, so a byte it restores
    // cannot be mistaken for a separator. A stray escape byte is only logged; the message is still
    // delivered.
    r.data.assign(chunk.begin() + static_cast<std::ptrdiff_t>(bar) + 1, chunk.end());
    if (!relay_wire::Unescape(r.data)) host::Log::Warning("SocketRoomClient > a stray escape byte in a message of " + r.uid);
    return r;
  }
  std::string argument = r.AsString.substr(bar + 1);
  // These commands carry a single id as their argument, while the room-connected one carries a
  // comma-separated list: "a,b" becomes the two uids a and b. An unknown head matches neither
  // branch and leaves cmd empty.
  if (head == relay_wire::kUid || head == relay_wire::kOnPeerConnected || head == relay_wire::kOnPeerDisconnected) {
    r.cmd = head;
    r.uid = argument;
  } else if (head == relay_wire::kOnRoomConnected) {
    r.cmd = head;
    r.uids = host::text::Split(argument, ',');
  }
  return r;
}

}  // namespace

std::optional<std::vector<ServerResponse>> SocketRoomClient::MyRead(std::span<const std::uint8_t> message,
                                                                                 int bytesRead) {
  // This also catches negative counts before the cast below would turn them into huge sizes.
  if (bytesRead < 2) return std::nullopt;
  auto bytes = message.first(std::min(message.size(), static_cast<std::size_t>(bytesRead)));
  std::vector<ServerResponse> records;
  std::size_t start = 0;
  // For "$a|b&$c|d&" the pieces start at 0 and 5; start then reaches 10, the size, and the empty
  // piece there ends the loop. Without the final '&' the size is 9, so start passes it and the
  // loop condition ends it. An unterminated last piece is therefore parsed as if it were complete,
  // and a caller with a partial record must hold it back.
  while (start <= bytes.size()) {
    auto end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(), relay_wire::kRecordEnd);
    auto chunk = bytes.subspan(start, static_cast<std::size_t>(end - bytes.begin()) - start);
    if (chunk.empty()) break;
    records.push_back(ParseRecord(chunk));
    start += chunk.size() + 1;
  }
  return records;
}

std::shared_ptr<Participant> SocketRoomClient::MakeParticipant(const std::string& id) {
  if (host::text::Length(id) < 10) throw std::runtime_error("relay id '" + id + "' is shorter than 10 characters");
  // An id of exactly 10 characters passes the check and becomes its own display name.
  std::string name = host::text::Substring(id, 0, 10);
  return std::make_shared<Participant>(name, id, iigoogleplay::ParticipantStatus::Joined,
                                       std::make_shared<iigoogleplay::Player>(name, id, ""), true);
}

SocketRoomClient::SocketRoomClient() = default;

SocketRoomClient::~SocketRoomClient() {
  // Destroying the connection closes it and waits for its thread, so the thread is gone before the
  // client's members are.
  connection_.reset();
  if (g_instance == this) g_instance = nullptr;
}

SocketRoomClient* SocketRoomClient::getInstance() { return g_instance; }

void SocketRoomClient::Awake() {
  Component::Awake();
  // One client per game: a second one removes itself (not the object it sits on).
  if (g_instance && g_instance != this) {
    host::Destroy(this);
    return;
  }
  g_instance = this;
}

// Drain is called from here alone, so the listener and the connect callback run only while the
// component is being updated.
void SocketRoomClient::Update() {
  Component::Update();
  Drain();
}

void SocketRoomClient::OnApplicationQuit() {
  // Leaving twice is harmless to the connection: if OnDestroy follows, it finds connection_ null
  // and just clears the queue again.
  LeaveRoom();
  Component::OnApplicationQuit();
}

void SocketRoomClient::OnDestroy() {
  LeaveRoom();
  if (g_instance == this) g_instance = nullptr;
  Component::OnDestroy();
}

bool SocketRoomClient::IsConnected() const { return connection_ && connection_->IsConnected(); }

// The result arrives later as a Connected entry, which Handle passes to the callback. Starting
// again replaces a callback that is still waiting, and since the old entries are cleared too, that
// earlier callback is not called.
void SocketRoomClient::StartConnect(std::function<void(bool)> callback) {
  // Only one reader at a time: an earlier connection ends here.
  LeaveRoom();
  roomStarted_ = false;
  roomComplete_ = false;
  self = nullptr;
  uid_.clear();
  participants.clear();
  connectCallback_ = std::move(callback);
  // Each connection writes to the same queue, which is why LeaveRoom has to stop the old thread
  // and empty the queue before this point; otherwise entries of the old room would be handled as
  // the new one's.
  connection_ = std::make_unique<RelayConnection>(relayHost, relayPort, inbox_);
  connection_->Start();
}

void SocketRoomClient::CallConnectFromMenu() {
  // The registered client does the connecting even when the call lands on another instance; before
  // any is registered, this one does.
  auto* client = g_instance ? g_instance : this;
  client->StartConnect([](bool ok) { host::Log::Warning(std::string("LOCAL SERVER -> ") + (ok ? "CONNECTED" : "FAILED")); });
}

void SocketRoomClient::RequestRoom(RoomListener* l) {
  // Stored before connecting, so the listener is in place when the first entries are drained.
  listener = l;
  CallConnectFromMenu();
}

void SocketRoomClient::CreateQuickGame(std::uint32_t, std::uint32_t, std::uint32_t,
                                                     RoomListener* l) {
  RequestRoom(l);
}
void SocketRoomClient::CreateQuickGame(std::uint32_t, std::uint32_t, std::uint32_t, std::uint64_t,
                                                     RoomListener* l) {
  RequestRoom(l);
}
void SocketRoomClient::CreateWithInvitationScreen(std::uint32_t, std::uint32_t, std::uint32_t,
                                                                RoomListener* l) {
  RequestRoom(l);
}

void SocketRoomClient::ShowWaitingRoomUI() { NotImplemented("ShowWaitingRoomUI"); }
void SocketRoomClient::GetAllInvitations(
    std::function<void(std::vector<std::shared_ptr<iigoogleplay::Invitation>>)>) {
  NotImplemented("GetAllInvitations");
}
void SocketRoomClient::AcceptFromInbox(RoomListener*) { NotImplemented("AcceptFromInbox"); }
void SocketRoomClient::AcceptInvitation(const std::string&, RoomListener*) {
  NotImplemented("AcceptInvitation");
}
std::shared_ptr<iigoogleplay::Invitation> SocketRoomClient::GetInvitation() { NotImplemented("GetInvitation"); }
void SocketRoomClient::DeclineInvitation(const std::string&) { NotImplemented("DeclineInvitation"); }

void SocketRoomClient::SendMessageToAll(bool, std::span<const std::uint8_t> data) {
  // The bytes are copied because the connection thread does the writing; the caller's buffer need
  // not outlive this call.
  if (connection_) connection_->Send(std::vector<std::uint8_t>(data.begin(), data.end()));
}
void SocketRoomClient::SendMessageToAll(bool reliable, std::span<const std::uint8_t> data, int, int) {
  SendMessageToAll(reliable, data);
}
void SocketRoomClient::SendMessage(bool reliable, const std::string&, std::span<const std::uint8_t> data) {
  SendMessageToAll(reliable, data);
}
void SocketRoomClient::SendMessage(bool reliable, const std::string&, std::span<const std::uint8_t> data,
                                                 int, int) {
  SendMessageToAll(reliable, data);
}

std::shared_ptr<Participant> SocketRoomClient::GetParticipant(const std::string& participantId) {
  for (auto& p : participants)
    if (p->ParticipantId() == participantId) return p;
  return nullptr;
}

void SocketRoomClient::LeaveRoom() {
  // Close waits for the thread, so nothing can be pushed after the Clear below. In the reverse
  // order, a late entry could survive into the next room.
  if (connection_) {
    connection_->Close();
    connection_.reset();
  }
  inbox_->Clear();
}

void SocketRoomClient::Drain() {
  // An entry's handler may leave the room, which empties the queue.
  while (auto entry = inbox_->TryPop()) {
    // The try surrounds a single entry, so a listener that throws a std::exception costs only the
    // rest of that entry and the loop goes on to the next.
    try {
      Handle(*entry);
    } catch (const std::exception& e) {
      host::Log::Error(std::string("SocketRoomClient > listener: ") + e.what());
    }
  }
}

void SocketRoomClient::Handle(Inbox& e) {
  // The new list is taken over before anything else, so the lookups below and the listener's own
  // calls to GetConnectedParticipants already see it.
  if (e.participants) participants = std::move(*e.participants);
  switch (e.type) {
    case InboxKind::Connected: {
      // Moved out and cleared before the call, because the callback may itself call StartConnect;
      // clearing afterwards would wipe the callback that call had just stored.
      auto callback = std::move(connectCallback_);
      connectCallback_ = nullptr;
      if (callback) callback(e.val != 0);
      return;
    }
    case InboxKind::Identity:
      uid_ = e.uid;
      roomStarted_ = true;
      // Null when the list does not hold this id yet; the RoomConnected case looks again.
      self = GetParticipant(e.uid);
      return;
    case InboxKind::ConnectionLost: {
      // The relay went away: for the race this is every other player leaving.
      if (!roomComplete_) return;
      // The ids are gathered before the list is cleared, since the list is their source. With A, B
      // and the local player C, the listener gets one call with A and B, and the list is left
      // holding C alone.
      std::vector<std::string> others;
      for (auto& p : participants)
        if (p->ParticipantId() != uid_) others.push_back(p->ParticipantId());
      participants.clear();
      if (self) participants.push_back(self);
      if (!others.empty() && listener) listener->OnPeersDisconnected(others);
      return;
    }
    default: break;
  }
  if (!listener) return;
  switch (e.type) {
    case InboxKind::RoomProgress: listener->OnRoomSetupProgress(e.val); break;
    case InboxKind::RoomConnected:
      roomComplete_ = true;
      // Switches to the object in the current list, and keeps the earlier self if the id is not in
      // it.
      if (auto me = GetParticipant(uid_)) self = me;
      listener->OnRoomConnected(true);
      break;
    case InboxKind::PeerConnected: {
      // The listener receives the ids of the whole current list, not just the newcomer's.
      std::vector<std::string> ids;
      for (auto& p : participants) ids.push_back(p->ParticipantId());
      listener->OnPeersConnected(ids);
      break;
    }
    case InboxKind::PeerDisconnected: listener->OnPeersDisconnected({e.uid}); break;
    // The listener sees a view into the entry, which is destroyed after this pass of Drain, so it
    // must copy whatever it wants to keep.
    case InboxKind::Message: listener->OnRealTimeMessageReceived(true, e.uid, e.data); break;
    default: break;
  }
}

}  // namespace vornix::multiplayer
