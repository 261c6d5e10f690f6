// SPDX-License-Identifier: MIT
#pragma once
// The seam between a player and the others: where players wait for a partner and how a room's
// records reach its members. The local lobby keeps both in this process; the cluster lobby
// (cluster_lobby.h) keeps the line in Redis and carries the traffic of rooms whose members are
// on different relays through it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <boost/asio/any_io_executor.hpp>

namespace relay {

// A record on its way to one or more clients, built once.
using Record = std::shared_ptr<const std::string>;
inline Record MakeRecord(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

class Room;

// A player as the lobby and its room see it. Deliver and Paired run on the member's executor.
class Member {
 public:
  virtual ~Member() = default;
  virtual const std::string& Id() const = 0;
  virtual const boost::asio::any_io_executor& Executor() const = 0;
  virtual void Deliver(const Record& record) = 0;
  // The room is made: peerId is the other member. The local lobby tells only the one who waited
  // (the joiner has its room from Join); the cluster lobby, which pairs later, tells both.
  virtual void Paired(const std::shared_ptr<Room>& room, const std::string& peerId) = 0;
};

// One race's members.
class Room {
 public:
  virtual ~Room() = default;
  // "<host id>,<other id>": the earlier joiner hosts.
  virtual const std::string& Roster() const = 0;
  // The joiner tells the members who waited that the room is made (after its own records, so
  // that nothing of the room reaches it before its id).
  virtual void Open(const Member& joiner) = 0;
  // To every member but the sender, on each one's executor, in the order sent.
  virtual void Send(const Member& sender, const Record& record) = 0;
  // The member has gone; the others are told.
  virtual void Leave(const Member& member) = 0;
};

// Pairs players in the order their joins arrive.
class Lobby {
 public:
  virtual ~Lobby() = default;
  // On the joiner's executor, before it hears its id: a player who has its id is in line, so a
  // later joiner never overtakes it. Either the joiner now waits (nullptr), or the one who waited
  // and the joiner make a room, which the joiner then opens.
  virtual std::shared_ptr<Room> Join(const std::shared_ptr<Member>& joiner) = 0;
  // The member no longer waits, if it did.
  virtual void Leave(const Member& member) = 0;
  // Once every player has gone and their threads have stopped.
  virtual void Stop() {}
  // Appended to the relay's counters ("" or " name=value ...").
  virtual std::string Describe() const { return {}; }
};

// A member as a room holds it: reached only through a weak reference and its own executor, so
// that no thread holds another thread's player alive.
struct Seat {
  std::string id;
  std::weak_ptr<Member> member;
  boost::asio::any_io_executor executor;
};

// A room of two players of this relay, on whichever threads; the first hosts. Counted in rooms
// while both are there.
std::shared_ptr<Room> MakeLocalRoom(Seat host, Seat other, std::atomic<std::int64_t>& rooms);

// Counts rooms with both members still there.
std::unique_ptr<Lobby> MakeLocalLobby(std::atomic<std::int64_t>& rooms, std::atomic<std::int64_t>& waiting);

}  // namespace relay
