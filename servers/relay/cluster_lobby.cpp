// SPDX-License-Identifier: MIT
#include "servers/relay/cluster_lobby.h"

#include <hiredis/hiredis.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "core/multiplayer/messages/relay_wire.h"
#include "servers/common/server_log.h"
#include "servers/relay/redis_link.h"

namespace relay {

namespace {

namespace asio = boost::asio;
namespace wire = vornix::multiplayer::relay_wire;
namespace servers = brainory::servers;
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;
using host::LogLevel;

// Pairs players who may sit on different relays, using a waiting line, presence keys and channels
// in Redis. Join and Leave only post to the lobby's own thread, which owns nearly all the state.
// Line runs the join script: it either leaves the player waiting or hands back a waiter, whom
// Matched pairs here or asks of the waiter's relay with "pair", answered by "took" or "gone". A
// CrossRoom then carries records as "rec" and its end as "left". While Redis is away, LineHere
// pairs within this relay.
constexpr std::string_view kLine = "brainory:line";
// The join script gets this same prefix as ARGV[2] and appends a relay id to it, so it must match
// the way presenceKey_ is built.
constexpr std::string_view kPresence = "brainory:relay:";
constexpr std::string_view kChannel = "brainory:to:";
// How long a pair request waits for the other relay's answer before the joiner is lined up again.
constexpr auto kAnswerWithin = std::chrono::seconds(2);
constexpr Millis kConnectWithin{2000};
// Looked at only on a tick, so the real wait runs on to the next one.
constexpr auto kRetryEvery = std::chrono::seconds(1);

// Atomically: the joiner leaves the line if it was in it, takes the oldest waiter whose relay is
// still there (entries of relays that are gone are dropped on the way), or waits at the end.
constexpr std::string_view kJoinScript = R"(redis.call('LREM', KEYS[1], 0, ARGV[1])
while true do
  local head = redis.call('LPOP', KEYS[1])
  if not head then break end
  local relay = string.match(head, '^([^:]+):')
  if relay and redis.call('EXISTS', ARGV[2] .. relay) == 1 then return head end
end
redis.call('RPUSH', KEYS[1], ARGV[1])
return false)";

std::string RandomRelayId() {
  std::random_device random;
  // Two 32-bit draws make 64 bits, printed as 16 hex digits; with the closing zero that fills out.
  // Lower-case hex also passes PlainId, which the other relays apply to this id.
  std::uint64_t x = (std::uint64_t{random()} << 32) ^ random();
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(x));
  return out;
}

// Relay and player ids: letters and digits.
bool PlainId(std::string_view s) {
  // Neither a colon nor a space passes: these separate the parts of a line entry and of a channel
  // message, so an id holding one would be cut in the wrong place. Capitals are refused as well.
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// The text cut at its first count - 1 spaces; the last field keeps the rest as it stands.
// Empty when there are fewer fields or one is not a plain id.
std::vector<std::string_view> Fields(std::string_view text, std::size_t count, bool lastIsId = true) {
  // "left r1 p2 p3" with a count of 4 gives those four fields. One word more would stay in the
  // last field, whose space then fails PlainId. The views point into text and live no longer than
  // it does.
  std::vector<std::string_view> out;
  while (out.size() + 1 < count) {
    auto space = text.find(' ');
    if (space == std::string_view::npos) return {};
    out.push_back(text.substr(0, space));
    text.remove_prefix(space + 1);
  }
  out.push_back(text);
  // Starts at 1, as field 0 is the kind, which the caller has already compared.
  for (std::size_t i = 1; i < out.size(); i++)
    if ((i + 1 < out.size() || lastIsId) && !PlainId(out[i])) return {};
  return out;
}

// Stands in for a player who went before hearing of its room, so that the room can tell the other.
class GoneMember final : public Member {
 public:
  // Keeps a reference to the seat, so it may only be used for a call made while that seat exists.
  explicit GoneMember(const Seat& seat) : seat_(seat) {}
  const std::string& Id() const override { return seat_.id; }
  const asio::any_io_executor& Executor() const override { return seat_.executor; }
  void Deliver(const Record&) override {}
  void Paired(const std::shared_ptr<Room>&, const std::string&) override {}

 private:
  const Seat& seat_;
};

class ClusterLobby;

// A room whose other member is on another relay.
class CrossRoom final : public Room, public std::enable_shared_from_this<CrossRoom> {
 public:
  CrossRoom(ClusterLobby& lobby, Seat local, std::string remoteId, std::string remoteRelay, std::string roster)
      : local(std::move(local)),
        remoteId(std::move(remoteId)),
        remoteRelay(std::move(remoteRelay)),
        lobby_(lobby),
        roster_(std::move(roster)) {}

  const std::string& Roster() const override { return roster_; }
  void Open(const Member&) override {}  // the lobby tells both members
  void Send(const Member& sender, const Record& record) override;
  void Leave(const Member& member) override;

  const Seat local;
  const std::string remoteId, remoteRelay;
  // True from Link to Unlink. It makes the end of a room count once, whichever side ends it first,
  // and stops records from going out afterwards.
  bool linked = false;  // on the lobby's thread

 private:
  ClusterLobby& lobby_;
  const std::string roster_;
};

class ClusterLobby final : public Lobby {
 public:
  ClusterLobby(const ClusterConfig& config, const RelayLimits& limits, std::atomic<std::int64_t>& rooms,
               std::atomic<std::int64_t>& waiting)
      : address_(Address(config)),
        ttl_(Millis(static_cast<std::int64_t>(config.presenceSeconds * 1000))),
        maxRecord_(2 * limits.maxMessageBytes + 128),
        roomCount_(rooms),
        waitingCount_(waiting),
        relayId_(RandomRelayId()),
        presenceKey_(std::string(kPresence) + relayId_),
        channel_(std::string(kChannel) + relayId_),
        commands_(io, address_, kConnectWithin),
        events_(io, address_, kConnectWithin) {
    // Queued before the thread starts, so connecting and the timer run on the lobby's thread like
    // everything later. The thread is started last, when the members it uses are built.
    asio::post(io, [this] {
      Connect();
      Tick();
    });
    thread_ = std::thread([this] { Run(); });
  }
  ~ClusterLobby() override { Stop(); }

  std::shared_ptr<Room> Join(const std::shared_ptr<Member>& joiner) override {
    // Counted at once on the caller's thread, which is possible because the counter is atomic; the
    // seat itself is added on the lobby's thread.
    waitingCount_++;
    asio::post(io, [this, seat = Seat{joiner->Id(), joiner, joiner->Executor()}]() mutable {
      // Copied first, because the seat is moved into the map and Line still needs the id.
      std::string id = seat.id;
      waiting_.emplace(id, std::move(seat));
      Line(id);
    });
    return nullptr;  // paired later, through Paired
  }

  void Leave(const Member& member) override {
    // A player already paired is no longer in waiting_, so Gone does nothing for one; its room
    // hears of the leave through CrossRoom::Leave or the local room.
    asio::post(io, [this, id = member.Id()] { Gone(id); });
  }

  void Stop() override {
    // A second call, such as the destructor's after an explicit Stop, finds the thread joined and
    // returns.
    if (!thread_.joinable()) return;
    // After whatever the players posted on their way out (their rooms' leaves among it).
    asio::post(io, [this] {
      stopping_ = true;
      tick_.cancel();
      if (state_ != State::Up) return Finish();
      // Takes this relay's players out of the shared line, so that no other relay draws someone
      // who is about to go.
      for (auto& [id, seat] : waiting_) commands_.Command({"LREM", kLine, "0", Entry(id)});
      commands_.Command({"DEL", presenceKey_});
      // Redis answers a connection's commands in order, so the reply to this PING means the
      // removals before it are done.
      commands_.Command({"PING"}, [this](const redisReply*) { Finish(); });
      // Bounds the wait: if Redis does not answer within a second, the timer finishes the stop
      // instead.
      finish_.expires_after(std::chrono::seconds(1));
      finish_.async_wait([this](const boost::system::error_code& ec) {
        if (!ec) Finish();
      });
    });
    thread_.join();
  }

  std::string Describe() const override {
    // Reads atomics only, since state_ and the maps belong to the lobby's thread.
    return std::string(" redis=") + (up_ ? "up" : "down") + " across=" + std::to_string(across_.load()) +
           " across_made=" + std::to_string(acrossMade_.load());
  }

  // From the rooms, on this thread.
  void Forward(CrossRoom& room, const Record& record) {
    if (!room.linked) return;
    // The receiver's player comes before the sender's, so the other relay can look up its room by
    // the third field.
    Publish(room.remoteRelay, "rec " + relayId_ + " " + room.remoteId + " " + room.local.id + " " + *record);
  }
  void LocalLeft(CrossRoom& room) {
    // False when the room has ended already, for instance because the peer left first; then
    // nothing is sent back.
    if (!Unlink(room)) return;
    Publish(room.remoteRelay, "left " + relayId_ + " " + room.remoteId + " " + room.local.id);
  }

  // Declared ahead of the links and timers that are built on it. It is reachable from outside the
  // class because CrossRoom posts its work here.
  asio::io_context io{1};

 private:
  enum class State { Down, Connecting, Up };

  static RedisAddress Address(const ClusterConfig& config) {
    RedisAddress a = ParseRedisAddress(config.redis);
    a.password = config.redisPassword;
    return a;
  }

  void Run() {
    for (;;) {
      try {
        // An exception from a handler leaves run; calling it again goes on with the remaining
        // work. It returns normally once Finish has stopped it.
        io.run();
        return;
      } catch (const std::exception& e) {
        servers::LogError(std::string("relay: cluster: ") + e.what());
      }
    }
  }

  std::string Entry(const std::string& playerId) const { return relayId_ + ":" + playerId; }

  // Connecting and staying connected.

  void Connect() {
    state_ = State::Connecting;
    nextTry_ = Clock::now() + kRetryEvery;
    // The callbacks keep this number and do nothing once it is out of date, so a late report from
    // an earlier attempt cannot disturb the current one.
    auto generation = ++generation_;
    linksUp_ = 0;
    auto up = [this, generation] {
      // Both links have to be up before subscribing; the second one to report brings the count to
      // 2.
      if (generation == generation_ && ++linksUp_ == 2) Subscribe(generation);
    };
    auto down = [this, generation](std::string why) {
      if (generation == generation_) Lost(why);
    };
    commands_.Connect(up, down);
    events_.Connect(up, down);
  }

  void Subscribe(std::uint64_t generation) {
    // A reply holds the kind, the channel and the body. The lobby counts as up only when the
    // subscription is confirmed: entries put in the shared line before that could draw pair
    // requests that nobody here would hear.
    bool asked = events_.Subscribe(channel_, [this, generation](const redisReply* r) {
      if (generation != generation_ || !r || r->type != REDIS_REPLY_ARRAY || r->elements < 3) return;
      const redisReply* kind = r->element[0];
      const redisReply* body = r->element[2];
      if (kind->type != REDIS_REPLY_STRING) return;
      std::string_view k(kind->str, kind->len);
      if (k == "subscribe" && state_ == State::Connecting) return BecomeUp();
      if (k == "message" && body->type == REDIS_REPLY_STRING && state_ == State::Up) Heard({body->str, body->len});
    });
    if (!asked) Lost("the subscription was refused");
  }

  void BecomeUp() {
    state_ = State::Up;
    up_ = true;
    lastAnswer_ = Clock::now();
    // Makes the first SET unconditional; with XX it would fail, as the key may not exist yet.
    registered_ = false;
    servers::LogInfo("relay: " +
                     (everUp_ ? "Redis at " + address_.Shown() + " is back: pairing across relays again"
                              : "pairing across the relays that share Redis at " + address_.Shown()) +
                     " (this relay: " + relayId_ + ")");
    everUp_ = true;
    lostTold_ = false;
    // Goes out before the players are lined up, on the same link. The join script drops entries
    // whose relay has no presence key, so the other order could lose them.
    RefreshPresence();
    nextPresence_ = Clock::now() + ttl_ / 3;
    // Whoever waits here goes into the shared line.
    localLine_.clear();
    // The ids are copied because Line can fall back to pairing here, which erases from waiting_
    // while it would be walked.
    std::vector<std::string> ids;
    for (auto& [id, seat] : waiting_) ids.push_back(id);
    for (auto& id : ids) Line(id);
  }

  void Lost(const std::string& why) {
    bool wasUp = state_ == State::Up;
    state_ = State::Down;
    up_ = false;
    // Raised before the links close, so replies that still belong to the old connection fail their
    // generation check.
    ++generation_;
    nextTry_ = Clock::now() + kRetryEvery;
    commands_.Close();
    events_.Close();
    if (stopping_) return;
    if (wasUp) {
      servers::Log(LogLevel::Warning, {},
                   "relay: Redis at " + address_.Shown() + " lost (" + why + "): " + std::to_string(crossRooms_.size()) +
                       " rooms across relays end, and new players are paired only with players of this relay until it is back");
    } else if (!lostTold_) {
      servers::Log(LogLevel::Warning, {},
                   "relay: Redis at " + address_.Shown() + " cannot be reached (" + why +
                       "): players are paired only with players of this relay until it can");
    }
    lostTold_ = true;
    // Without Redis no record can cross, so the member here is told that its peer is gone.
    EndCrossRooms([](const CrossRoom&) { return true; });
    std::vector<std::string> ids;
    // A joiner with an open request is also in waiting_, so its id can appear twice. With a asked
    // for and a and b waiting, the ids may be a, a, b: the first a takes the local line, the
    // second changes nothing, and b is paired with a.
    for (auto& [joiner, ask] : asked_) ids.push_back(joiner);
    asked_.clear();
    for (auto& [id, seat] : waiting_) ids.push_back(id);
    for (auto& id : ids)
      if (waiting_.count(id)) LineHere(id);
  }

  void Tick() {
    // Half the refresh interval: with a presence of 6 s it ticks each second and renews the key
    // every 2 s. The floor of 100 ms keeps a very short presence from making the loop busy.
    tick_.expires_after(std::max(Millis(100), ttl_ / 6));
    tick_.async_wait([this](const boost::system::error_code& ec) {
      if (ec || stopping_) return;
      OnTick();
      servers::FlushLog();
      Tick();
    });
  }

  void OnTick() {
    auto now = Clock::now();
    if (state_ == State::Down && now >= nextTry_) return Connect();
    if (state_ != State::Up) return;
    // lastAnswer_ moves only with replies to the presence refresh. Silence for a whole ttl_ means
    // that the key may have run out and other relays may have given this one up.
    if (now - lastAnswer_ > ttl_)
      return Lost("no answer for " + std::to_string(std::chrono::duration_cast<Millis>(now - lastAnswer_).count()) + " ms");
    if (now >= nextPresence_) {
      RefreshPresence();
      nextPresence_ = now + ttl_ / 3;
    }
    CheckPeers();
    for (auto it = asked_.begin(); it != asked_.end();) {
      if (it->second.until > now) {
        ++it;
        continue;
      }
      // Copied before the erase, which destroys the key that Line still needs. An answer that
      // comes after this no longer matches and is handled by Answered.
      std::string joiner = it->first;
      servers::Log(LogLevel::Warning, "relay: no answer to a pairing",
                   "relay: relay " + it->second.relay + " did not answer a pairing in time");
      it = asked_.erase(it);
      if (waiting_.count(joiner)) Line(joiner);
    }
  }

  // This relay's presence: while it lasts, the others count on it. XX: if it has expired, the
  // others may have given this relay up and ended its rooms, so they end here too.
  void RefreshPresence() {
    // Kept in a variable because args holds only views of it.
    std::string ttl = std::to_string(ttl_.count());
    std::vector<std::string_view> args{"SET", presenceKey_, relayId_, "PX", ttl};
    if (registered_) args.push_back("XX");
    commands_.Command(args, [this, generation = generation_](const redisReply* r) {
      if (!r || generation != generation_) return;
      lastAnswer_ = Clock::now();
      // Nil is the answer to SET with XX when the key is missing. Clearing registered_ makes the
      // next call leave XX out, so calling again from here does not loop.
      if (r->type == REDIS_REPLY_NIL) {
        servers::Log(LogLevel::Warning, {},
                     "relay: this relay's presence in Redis had expired: its rooms across relays end");
        registered_ = false;
        EndCrossRooms([](const CrossRoom&) { return true; });
        return RefreshPresence();
      }
      if (r->type == REDIS_REPLY_ERROR) {
        servers::Log(LogLevel::Error, "relay: presence refused", "relay: Redis refused this relay's presence: " + std::string(r->str, r->len));
        return;
      }
      registered_ = true;
    });
  }

  // Relays that rooms or pair requests here count on, whose presence has expired, are gone.
  void CheckPeers() {
    // A set, so a relay with many rooms and requests is asked about once per tick.
    std::unordered_set<std::string> relays;
    for (auto& [relay, n] : peers_) relays.insert(relay);
    for (auto& [joiner, ask] : asked_) relays.insert(ask.relay);
    for (auto& relay : relays) {
      commands_.Command({"EXISTS", std::string(kPresence) + relay}, [this, relay, generation = generation_](const redisReply* r) {
        // Only a clear 0 means gone; a failed command or an odd reply leaves the rooms as they
        // are.
        if (!r || generation != generation_ || r->type != REDIS_REPLY_INTEGER || r->integer != 0) return;
        RelayGone(relay);
      });
    }
  }

  void RelayGone(const std::string& relay) {
    // Two checks may be under way for one relay. The second finds no rooms and no requests left,
    // so it changes nothing and logs nothing.
    std::size_t ended = EndCrossRooms([&](const CrossRoom& room) { return room.remoteRelay == relay; });
    std::vector<std::string> joiners;
    for (auto it = asked_.begin(); it != asked_.end();) {
      if (it->second.relay != relay) {
        ++it;
        continue;
      }
      joiners.push_back(it->first);
      it = asked_.erase(it);
    }
    for (auto& j : joiners)
      if (waiting_.count(j)) Line(j);
    if (ended > 0)
      servers::Log(LogLevel::Warning, "relay: a relay is gone",
                   "relay: relay " + relay + " is gone: " + std::to_string(ended) + " rooms across to it ended");
  }

  // The line.

  void Line(const std::string& id) {
    if (stopping_) return;
    if (state_ != State::Up) return LineHere(id);
    // Safe to repeat for a player already in line: the script first removes the player's own
    // entry, so nobody stands there twice or is paired with themselves. The "1" tells Redis that
    // one key follows; the entry and the presence prefix are ARGV[1] and ARGV[2].
    bool asked = commands_.Command({"EVAL", kJoinScript, "1", kLine, Entry(id), kPresence},
                                   [this, id, generation = generation_](const redisReply* r) {
                                     // Lost lines up whoever waits.
                                     if (!r || generation != generation_) return;
                                     // The script's false arrives as nil. The player then stays in
                                     // waiting_ until a later joiner draws the entry.
                                     if (r->type == REDIS_REPLY_NIL) return;  // waits in the shared line
                                     // An error reply leaves head empty, so it has no colon and
                                     // falls into the refusal below together with malformed
                                     // entries.
                                     std::string_view head = r->type == REDIS_REPLY_STRING ? std::string_view(r->str, r->len) : "";
                                     auto colon = head.find(':');
                                     if (colon == std::string_view::npos || !PlainId(head.substr(0, colon)) ||
                                         !PlainId(head.substr(colon + 1))) {
                                       servers::Log(LogLevel::Error, "relay: line refused",
                                                    "relay: Redis's line gave " +
                                                        (r->type == REDIS_REPLY_ERROR ? std::string(r->str, r->len)
                                                                                      : std::string("an entry that is no player")) +
                                                        "; pairing within this relay");
                                       if (waiting_.count(id)) LineHere(id);
                                       return;
                                     }
                                     Matched(id, std::string(head.substr(0, colon)), std::string(head.substr(colon + 1)));
                                   });
    if (!asked) LineHere(id);
  }

  // Without Redis: pairs with whoever waits here.
  void LineHere(const std::string& id) {
    // The same player may be lined up twice in a row; without this test the second call would pair
    // the player with themselves.
    if (localLine_ == id) return;
    if (!localLine_.empty() && Alive(localLine_)) {
      // Emptied before pairing, so the line does not keep the id of someone who is already in a
      // room. A waiter who is no longer alive is simply replaced by id.
      std::string waiter = std::exchange(localLine_, {});
      return PairHere(waiter, id);
    }
    localLine_ = id;
  }

  bool Alive(const std::string& id) const {
    auto it = waiting_.find(id);
    // An entry can outlast its player until Gone has run, so being in waiting_ is not enough.
    return it != waiting_.end() && !it->second.member.expired();
  }

  // The script took waiter (of relay) for joiner.
  void Matched(const std::string& joiner, const std::string& relay, const std::string& waiter) {
    if (!waiting_.count(joiner)) {
      // The joiner left meanwhile: the waiter keeps its turn.
      if (relay != relayId_) return Publish(relay, "back " + relayId_ + " " + waiter);
      if (waiting_.count(waiter)) Line(waiter);
      return;
    }
    if (relay == relayId_) {
      // The script has already removed the dead entry, so trying again draws the next one.
      if (!Alive(waiter)) return Line(joiner);
      return PairHere(waiter, joiner);
    }
    // The joiner stays in waiting_ but stands in no line now, so nobody else can draw the joiner
    // before the answer, the time-out or the loss of the other relay settles it.
    asked_[joiner] = {waiter, relay, Clock::now() + kAnswerWithin};
    Publish(relay, "pair " + relayId_ + " " + waiter + " " + joiner);
  }

  void PairHere(const std::string& waiter, const std::string& joiner) {
    // Both must be in waiting_ here; Take does not check, and the callers have made sure of it.
    Seat w = Take(waiter), j = Take(joiner);
    auto room = MakeLocalRoom(w, j, roomCount_);
    // The joiner first: what the waiter sends once it knows of the room reaches the joiner after.
    TellPaired(j, room, waiter);
    TellPaired(w, room, joiner);
  }

  Seat Take(const std::string& id) {
    // The id must be present: the iterator is used without a test. The count falls here and in
    // Gone, the two places where a seat leaves waiting_.
    auto it = waiting_.find(id);
    Seat seat = std::move(it->second);
    waiting_.erase(it);
    waitingCount_--;
    return seat;
  }

  void Gone(const std::string& id) {
    auto it = waiting_.find(id);
    if (it == waiting_.end()) return;
    waiting_.erase(it);
    waitingCount_--;
    if (localLine_ == id) localLine_.clear();
    // While Redis is away the entry may stay in the shared line. Whoever draws it later is told
    // that the player is gone, because Alive fails.
    if (state_ == State::Up) commands_.Command({"LREM", kLine, "0", Entry(id)});
  }

  // Rooms across relays.

  void Link(const std::shared_ptr<CrossRoom>& room) {
    room->linked = true;
    crossRooms_[room->local.id] = room;
    peers_[room->remoteRelay]++;
    // Each of the two relays counts the room, so a room across relays adds one on either side.
    // across_ falls again in Unlink, while acrossMade_ only grows.
    roomCount_++;
    across_++;
    acrossMade_++;
  }

  bool Unlink(CrossRoom& room) {
    if (!room.linked) return false;
    room.linked = false;
    auto it = crossRooms_.find(room.local.id);
    // The player may have a newer room under the same id, so the entry goes only if it is this
    // very room.
    if (it != crossRooms_.end() && it->second.get() == &room) crossRooms_.erase(it);
    // At zero the relay is dropped from the map, and CheckPeers no longer asks about it on account
    // of rooms.
    if (--peers_[room.remoteRelay] <= 0) peers_.erase(room.remoteRelay);
    roomCount_--;
    across_--;
    return true;
  }

  // The other member is gone: the one here hears it.
  void PeerLeft(CrossRoom& room) {
    if (!Unlink(room)) return;
    Deliver(room.local, MakeRecord(wire::CommandRecord(wire::kOnPeerDisconnected, room.remoteId)));
  }

  template <class Which>
  std::size_t EndCrossRooms(const Which& which) {
    // Collected first, because PeerLeft erases from crossRooms_; the shared pointers keep the
    // rooms alive until all of them are told.
    std::vector<std::shared_ptr<CrossRoom>> ending;
    for (auto& [id, room] : crossRooms_)
      if (which(*room)) ending.push_back(room);
    for (auto& room : ending) PeerLeft(*room);
    return ending.size();
  }

  void TellPaired(const Seat& seat, const std::shared_ptr<Room>& room, const std::string& peerId) {
    // Runs on the player's own executor. If the player went meanwhile, the room is left on their
    // behalf, which for a room across relays sends "left" to the peer.
    asio::post(seat.executor, [seat, room, peerId] {
      if (auto m = seat.member.lock()) return m->Paired(room, peerId);
      room->Leave(GoneMember(seat));
    });
  }

  void Deliver(const Seat& seat, Record record) {
    asio::post(seat.executor, [member = seat.member, record = std::move(record)] {
      if (auto m = member.lock()) m->Deliver(record);
    });
  }

  void Publish(const std::string& relay, const std::string& text) {
    // Redis does not store published messages, so one sent to a relay that is not subscribed is
    // lost. The answer time-out and the presence checks make up for that.
    commands_.Command({"PUBLISH", std::string(kChannel) + relay, text});
  }

  // What the other relays say.
  void Heard(std::string_view text) {
    if (text.size() > maxRecord_ + 256) return Odd("it is longer than any record");
    std::string_view kind = text.substr(0, text.find(' '));
    if (kind == "rec") {
      auto f = Fields(text, 5, false);
      if (f.empty()) return Odd("a record without its room");
      auto it = crossRooms_.find(std::string(f[2]));
      if (it == crossRooms_.end() || it->second->remoteId != f[3] || it->second->remoteRelay != f[1])
        return;  // the room has ended here
      std::string_view record = f[4];
      // A record from player p2 must begin with "@p2|", and its first end mark must be its last
      // byte. Anything else would show the member here a wrong sender or more than one record.
      std::string head = "@" + std::string(f[3]) + "|";
      if (record.substr(0, head.size()) != head || record.find(static_cast<char>(wire::kRecordEnd)) != record.size() - 1)
        return Odd("a record that is not one relayed message");
      return Deliver(it->second->local, MakeRecord(std::string(record)));
    }
    if (kind == "left") {
      auto f = Fields(text, 4);
      if (f.empty()) return Odd("a leave without its room");
      auto it = crossRooms_.find(std::string(f[2]));
      // All three ids must match, so a late "left" from an earlier room cannot end the present
      // one.
      if (it != crossRooms_.end() && it->second->remoteId == f[3] && it->second->remoteRelay == f[1]) PeerLeft(*it->second);
      return;
    }
    if (kind == "pair") {
      auto f = Fields(text, 4);
      if (f.empty()) return Odd("a pairing without its players");
      return PairAcross(std::string(f[1]), std::string(f[2]), std::string(f[3]));
    }
    // Both answers name the joiner first and the waiter second, from the view of the relay that
    // asked.
    if (kind == "took" || kind == "gone") {
      auto f = Fields(text, 4);
      if (f.empty()) return Odd("an answer without its players");
      return Answered(kind == "took", std::string(f[1]), std::string(f[2]), std::string(f[3]));
    }
    if (kind == "back") {
      auto f = Fields(text, 3);
      if (f.empty()) return Odd("a turn without its player");
      std::string waiter(f[2]);
      // The asking relay's script took the waiter out of the shared line, so without this the
      // waiter would stay in waiting_ with nobody able to draw them.
      if (Alive(waiter)) Line(waiter);
      return;
    }
    Odd("an unknown kind");
  }

  // Another relay's joiner takes our waiter.
  void PairAcross(const std::string& from, const std::string& waiter, const std::string& joiner) {
    // Matched pairs two players of one relay directly, so a request from itself is never expected.
    if (from == relayId_) return Odd("a pairing from this relay itself");
    if (!Alive(waiter)) {
      // The seat is still held though its member is gone; Gone clears it and its count. The answer
      // lets the joiner line up again without waiting for the time-out.
      if (waiting_.count(waiter)) Gone(waiter);
      return Publish(from, "gone " + relayId_ + " " + joiner + " " + waiter);
    }
    if (localLine_ == waiter) localLine_.clear();
    Seat w = Take(waiter);
    // The roster reads waiter, then joiner, and Answered builds the same text, so both relays give
    // their member the same order.
    auto room = std::make_shared<CrossRoom>(*this, w, joiner, from, waiter + "," + joiner);
    Link(room);
    // Published before the waiter hears of the room: the waiter's first records then follow on the
    // same link, after the other relay has linked its side. The other way round they could arrive
    // without a room and be dropped.
    Publish(from, "took " + relayId_ + " " + joiner + " " + waiter);
    TellPaired(w, room, joiner);
  }

  void Answered(bool took, const std::string& from, const std::string& joiner, const std::string& waiter) {
    auto ask = asked_.find(joiner);
    // Waiter and relay are compared too, since the joiner may have been lined up again and be
    // waiting for a different answer.
    bool expected = ask != asked_.end() && ask->second.waiter == waiter && ask->second.relay == from;
    if (!expected) {
      // Answered too late: the joiner was lined up again, and the waiter must hear it is alone.
      if (took) Publish(from, "left " + relayId_ + " " + waiter + " " + joiner);
      return;
    }
    asked_.erase(ask);
    if (!took) {
      if (waiting_.count(joiner)) Line(joiner);
      return;
    }
    // The joiner left while the answer was on its way, but the waiter already has a room; "left"
    // ends it.
    if (!waiting_.count(joiner)) return Publish(from, "left " + relayId_ + " " + waiter + " " + joiner);
    Seat j = Take(joiner);
    auto room = std::make_shared<CrossRoom>(*this, j, waiter, from, waiter + "," + joiner);
    Link(room);
    TellPaired(j, room, waiter);
  }

  void Odd(const std::string& why) {
    servers::Log(LogLevel::Warning, "relay: odd message from Redis", "relay: a message from Redis was dropped: " + why);
  }

  void Finish() {
    // The PING's reply and the timer can both lead here; the first one does the work.
    if (finished_) return;
    finished_ = true;
    ++generation_;
    finish_.cancel();
    commands_.Close();
    events_.Close();
    // Makes run return on the lobby's thread, which is what Stop's join waits for.
    io.stop();
  }

  RedisAddress address_;
  Millis ttl_;
  std::size_t maxRecord_;
  std::atomic<std::int64_t>& roomCount_;
  std::atomic<std::int64_t>& waitingCount_;
  const std::string relayId_, presenceKey_, channel_;
  // Two links, because a Redis connection that has subscribed takes hardly any other commands.
  RedisLink commands_, events_;
  asio::steady_timer tick_{io}, finish_{io};
  std::thread thread_;

  // The lobby's thread only.
  State state_ = State::Down;
  // Goes up with each attempt to connect, each loss and the final stop; callbacks compare the
  // number they kept with it.
  std::uint64_t generation_ = 0;
  int linksUp_ = 0;
  bool everUp_ = false, lostTold_ = false, registered_ = false, stopping_ = false, finished_ = false;
  Clock::time_point nextTry_, nextPresence_, lastAnswer_;
  std::unordered_map<std::string, Seat> waiting_;  // players of this relay not yet paired
  std::string localLine_;                           // without Redis: the one waiting here
  struct Ask {
    std::string waiter, relay;
    Clock::time_point until;
  };
  std::unordered_map<std::string, Ask> asked_;  // joiners whose pairing another relay is to answer
  std::unordered_map<std::string, std::shared_ptr<CrossRoom>> crossRooms_;  // by the member here
  std::unordered_map<std::string, int> peers_;  // rooms by the other relay

  std::atomic<bool> up_{false};
  std::atomic<std::int64_t> across_{0}, acrossMade_{0};
};

void CrossRoom::Send(const Member&, const Record& record) {
  // Called on a player's executor, so the work moves to the lobby's thread. The shared pointer
  // keeps the room alive until it has run there.
  asio::post(lobby_.io, [self = shared_from_this(), record] { self->lobby_.Forward(*self, record); });
}

void CrossRoom::Leave(const Member&) {
  asio::post(lobby_.io, [self = shared_from_this()] { self->lobby_.LocalLeft(*self); });
}

}  // namespace

std::unique_ptr<Lobby> MakeClusterLobby(const ClusterConfig& config, const RelayLimits& limits,
                                        std::atomic<std::int64_t>& rooms, std::atomic<std::int64_t>& waiting) {
  // Both counters are kept by reference and have to outlive the lobby, whose thread changes them
  // until Stop has joined it.
  return std::make_unique<ClusterLobby>(config, limits, rooms, waiting);
}

}  // namespace relay
