// SPDX-License-Identifier: MIT
#include "servers/relay/lobby.h"

#include <mutex>
#include <vector>

#include <boost/asio/post.hpp>

#include "core/multiplayer/messages/relay_wire.h"

namespace relay {

namespace {

namespace wire = vornix::multiplayer::relay_wire;

// The seats and the roster are fixed once the room is built, so the members' threads read them
// without a lock; only broken_ and the shared counter change, and both are atomic. Seats refer to
// their members weakly, so the room keeps no player alive.
class LocalRoom final : public Room, public std::enable_shared_from_this<LocalRoom> {
 public:
  LocalRoom(std::vector<Seat> seats, std::atomic<std::int64_t>& rooms) : seats_(std::move(seats)), rooms_(rooms) {
    // Seat order decides the roster: seats "a" and "b" give "a,b", the host first.
    for (auto& s : seats_) roster_ += (roster_.empty() ? "" : ",") + s.id;
    rooms_++;
  }

  const std::string& Roster() const override { return roster_; }

  void Open(const Member& joiner) override {
    // The strong reference travels inside the callback, so the room outlives a posted Paired even
    // if the joiner drops its own reference first.
    auto self = shared_from_this();
    ToOthers(joiner, [self, id = joiner.Id()](Member& m) { m.Paired(self, id); });
  }

  void Send(const Member& sender, const Record& record) override {
    ToOthers(sender, [record](Member& m) { m.Deliver(record); });
  }

  void Leave(const Member& member) override {
    // exchange returns the old value, so when both members leave, even at once on two threads, the
    // room is uncounted once.
    if (!broken_.exchange(true)) rooms_--;
    Send(member, MakeRecord(wire::CommandRecord(wire::kOnPeerDisconnected, member.Id())));
  }

 private:
  // At once when the other member shares the sender's thread (everything between members of
  // one thread happens in order there), posted otherwise (posts keep their order too).
  template <class F>
  void ToOthers(const Member& sender, const F& f) {
    for (auto& s : seats_) {
      if (s.id == sender.Id()) continue;
      if (s.executor == sender.Executor()) {
        if (auto m = s.member.lock()) f(*m);
        continue;
      }
      // The handler takes copies of the weak reference and of f, not the room: it may run after
      // the room is destroyed, and does nothing if the member has gone by then.
      boost::asio::post(s.executor, [w = s.member, f] {
        if (auto m = w.lock()) f(*m);
      });
    }
  }

  std::vector<Seat> seats_;
  std::string roster_;
  std::atomic<std::int64_t>& rooms_;
  std::atomic<bool> broken_{false};
};

class LocalLobby final : public Lobby {
 public:
  LocalLobby(std::atomic<std::int64_t>& rooms, std::atomic<std::int64_t>& waiting) : rooms_(rooms), waiting_(waiting) {}

  // The line is a single slot. A joins and waits (waiting_ 1); B takes A out (waiting_ 0) and gets
  // the room "A,B"; C waits again.
  std::shared_ptr<Room> Join(const std::shared_ptr<Member>& joiner) override {
    std::shared_ptr<Member> partner;
    {
      std::lock_guard guard(mutex_);
      // While the partner waits it is still owned by its thread, so this strong reference is
      // never the last one.
      partner = waiting_member_.lock();
      waiting_member_.reset();
      if (!partner) {
        waiting_member_ = joiner;
        waiting_++;
        return nullptr;
      }
      waiting_--;
    }
    return MakeLocalRoom({partner->Id(), partner, partner->Executor()}, {joiner->Id(), joiner, joiner->Executor()}, rooms_);
  }

  void Leave(const Member& member) override {
    std::lock_guard guard(mutex_);
    // A member already paired is no longer in the slot, so its leaving neither removes a later
    // waiter nor lowers the count a second time.
    if (waiting_member_.lock().get() != &member) return;
    waiting_member_.reset();
    waiting_--;
  }

 private:
  std::atomic<std::int64_t>& rooms_;
  std::atomic<std::int64_t>& waiting_;
  std::mutex mutex_;
  std::weak_ptr<Member> waiting_member_;
};

}  // namespace

std::shared_ptr<Room> MakeLocalRoom(Seat host, Seat other, std::atomic<std::int64_t>& rooms) {
  return std::make_shared<LocalRoom>(std::vector<Seat>{std::move(host), std::move(other)}, rooms);
}

std::unique_ptr<Lobby> MakeLocalLobby(std::atomic<std::int64_t>& rooms, std::atomic<std::int64_t>& waiting) {
  return std::make_unique<LocalLobby>(rooms, waiting);
}

}  // namespace relay
