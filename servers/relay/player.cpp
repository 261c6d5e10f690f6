// SPDX-License-Identifier: MIT
#include "servers/relay/player.h"

#include <cstring>

#include "core/multiplayer/messages/relay_wire.h"
#include "servers/common/server_log.h"
#include "servers/relay/message_framer.h"

namespace relay {

namespace wire = vornix::multiplayer::relay_wire;

// Takes a client from its handshake to its close, and turns the bytes it sends into records for
// its room. Consume checks the opening bytes, calls Join once, then frames, rates and relays each
// whole message, leaving an unfinished one in pending_. Records for the client pass through
// Deliver, whether they come from its own Join, from Paired or from elsewhere. Faults go through
// Drop to Close, which sets the state to Closed before anything else, so calls that come back
// during the teardown do nothing. The counters and limits in the RelayContext are shared with the
// other players.
Player::Player(RelayContext& relay, boost::asio::any_io_executor executor)
    : relay_(relay), executor_(std::move(executor)) {
  connectedAt_ = lastHeard_ = tokenTime_ = Clock::now();
  tokens_ = 2 * relay_.limits.messagesPerSecond;
  relay_.connections++;
  relay_.accepted++;
}

void LiveLimits::Set(const RelayLimits& l) {
  // A queue always holds a record of the largest message: the queue grows first, or shrinks last.
  if (l.maxMessageBytes > maxMessageBytes) maxQueuedBytes = l.maxQueuedBytes;
  // Going from 1000 and 4000 bytes to 8000 and 32000, the queue is already at 32000 when the
  // message limit rises. Going back, the message limit falls first.
  maxMessageBytes = l.maxMessageBytes;
  maxQueuedBytes = l.maxQueuedBytes;
  messagesPerSecond = l.messagesPerSecond;
  handshakeSeconds = l.handshakeSeconds;
  idleSeconds = l.idleSeconds;
}

void Player::Deliver(const Record& record) {
  if (state_ == State::Closed) return;
  if (!Send(record)) Drop(DropCause::SlowReader, "it reads too slowly");
}

void Player::Paired(const std::shared_ptr<Room>& room, const std::string& peerId) {
  // The player may have closed before this call reached it. Close could not leave a room it did
  // not know, so the room is left here.
  if (state_ == State::Closed) return room->Leave(*this);
  // Set before delivering: if a Deliver drops the player, Close must find the room to leave it.
  room_ = room;
  Deliver(MakeRecord(wire::CommandRecord(wire::kOnPeerConnected, peerId)));
  Deliver(MakeRecord(wire::CommandRecord(wire::kOnRoomConnected, room->Roster())));
}

bool Player::OverdueAt(Clock::time_point now) const {
  if (state_ == State::Handshake)
    return std::chrono::duration<double>(now - connectedAt_).count() > relay_.limits.handshakeSeconds;
  return state_ == State::Joined && std::chrono::duration<double>(now - lastHeard_).count() > relay_.limits.idleSeconds;
}

void Player::Drop(DropCause cause, const std::string& reason) {
  if (state_ == State::Closed) return;
  relay_.drops[static_cast<std::size_t>(cause)]++;
  // A late join is therefore counted in drops but not in dropped, and is not logged.
  Close(reason, cause != DropCause::NoJoinInTime);
}

void Player::Close(const std::string& reason, bool brokeARule) {
  if (state_ == State::Closed) return;
  // Read before the state is overwritten. A player still in its handshake was never given to the
  // lobby.
  bool joined = state_ == State::Joined;
  state_ = State::Closed;
  if (brokeARule) {
    relay_.dropped++;
    // One kind of line per kind of fault, so that a flood of one hides no other.
    brainory::servers::Log(host::LogLevel::Warning, "relay: dropped: " + reason.substr(0, reason.find(':')),
                           "relay: " + (id_.empty() ? std::string("a client") : id_) + " dropped: " + reason);
  }
  relay_.connections--;
  if (joined) relay_.lobby->Leave(*this);
  if (room_) room_->Leave(*this);
  room_.reset();
  // Swapping with an empty vector frees the memory, which clear would keep.
  std::vector<std::uint8_t>().swap(pending_);
  Shutdown();
  // Emptied before it is called, so it runs at most once, and placed last, so nothing here touches
  // the player after it.
  if (onClosed) std::exchange(onClosed, nullptr)(*this);
}

// Whole messages are relayed straight from the read; only a message's unfinished end is kept.
void Player::Consume(std::span<const std::uint8_t> fresh) {
  if (state_ == State::Closed) return;
  auto now = Clock::now();
  lastHeard_ = now;
  // Noted before the insert, because Keep must know whether data views pending_ or the caller's
  // buffer.
  bool kept = !pending_.empty();
  if (kept) pending_.insert(pending_.end(), fresh.begin(), fresh.end());
  std::span<const std::uint8_t> data = kept ? std::span<const std::uint8_t>(pending_) : fresh;
  std::size_t used = 0;
  if (state_ == State::Handshake) {
    // Checked here too, not only by the sweep: the last byte of "join" may come just too late.
    if (OverdueAt(now)) return Drop(DropCause::NoJoinInTime, "no \"join\" in time");
    // Compares as much as has come: "jo" matches and is kept, while "jx" is refused without
    // waiting for more.
    std::size_t n = std::min(data.size(), wire::kJoin.size());
    if (std::memcmp(data.data(), wire::kJoin.data(), n) != 0)
      return Drop(DropCause::NotJoin, "it did not begin with \"join\"");
    if (n < wire::kJoin.size()) return Keep(data, kept, 0);
    used = n;
    Join();
  }
  // Messages that came in the same read as the join are handled here too. The state is tested each
  // round because relaying may end in Close, which frees the bytes data may view.
  while (state_ == State::Joined && used < data.size()) {
    auto rest = data.subspan(used);
    Frame f = FrameMessage(rest, relay_.limits.maxMessageBytes);
    if (f.status == Frame::Status::NeedMore) break;
    if (f.status == Frame::Status::Malformed) return Drop(DropCause::Malformed, "not a race message: " + f.error);
    if (!TakeToken())
      return Drop(DropCause::TooManyMessages,
                  "more than " + std::to_string(relay_.limits.messagesPerSecond) + " messages a second");
    Relay(rest.first(f.size));
    used += f.size;
  }
  if (state_ != State::Closed) Keep(data, kept, used);
}

// When data views pending_, the used front is erased in place, since assigning a vector from its
// own range is not allowed.
void Player::Keep(std::span<const std::uint8_t> data, bool kept, std::size_t used) {
  if (kept) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
  } else {
    pending_.assign(data.begin() + static_cast<std::ptrdiff_t>(used), data.end());
  }
  if (pending_.empty() && pending_.capacity() > 4096) std::vector<std::uint8_t>().swap(pending_);
}

// Tokens flow in at the allowed rate and are capped at two seconds' worth. At 10 a second a player
// may send 20 at once; half a second later it has 5 more.
bool Player::TakeToken() {
  auto now = Clock::now();
  double rate = relay_.limits.messagesPerSecond;
  tokens_ = std::min(2 * rate, tokens_ + std::chrono::duration<double>(now - tokenTime_).count() * rate);
  tokenTime_ = now;
  if (tokens_ < 1) return false;
  tokens_ -= 1;
  return true;
}

// Needs the player to be owned by a shared_ptr. The lobby returns a room when a partner was found,
// and null when the player has to wait; Paired then brings the room later.
void Player::Join() {
  state_ = State::Joined;
  id_ = relay_.ids.Next();
  auto room = relay_.lobby->Join(shared_from_this());
  Deliver(MakeRecord(wire::CommandRecord(wire::kUid, id_)));
  if (!room) return;
  relay_.roomsMade++;
  room_ = room;
  // The roster's first id is the partner's.
  Deliver(MakeRecord(wire::CommandRecord(wire::kOnPeerConnected, room->Roster().substr(0, room->Roster().find(',')))));
  Deliver(MakeRecord(wire::CommandRecord(wire::kOnRoomConnected, room->Roster())));
  room->Open(*this);
}

void Player::Relay(std::span<const std::uint8_t> message) {
  if (!room_) return;  // no one to hear it yet
  std::string text;
  // The 3 covers '@', '|' and the end mark; a sixteenth is spare room for escapes. An 8-byte id
  // and a 1600-byte message reserve 1711.
  text.reserve(id_.size() + message.size() + message.size() / 16 + 3);
  text += '@';
  text += id_;
  text += '|';
  wire::AppendEscaped(text, message);
  text += static_cast<char>(wire::kRecordEnd);
  room_->Send(*this, MakeRecord(std::move(text)));
  relay_.relayed++;
}

}  // namespace relay
