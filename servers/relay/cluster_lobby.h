// SPDX-License-Identifier: MIT
#pragma once
// Relays that share one Redis as one relay: the line of waiting players is a Redis list, so two
// players who reach different relays are paired in the order of their joins, and a room whose
// members are on two relays carries its records through Redis pub/sub. Rooms whose members share
// a relay never touch Redis.
//
// In Redis:
//   brainory:line            the waiting players, "<relay id>:<player id>", oldest first
//   brainory:relay:<relay>   a relay's presence, refreshed every third of its life, gone with it
//   brainory:to:<relay>      the channel a relay hears the others on
// Between relays (space-separated, the sending relay's id second):
//   pair <from> <waiter> <joiner>   your waiter is paired with my joiner
//   took <from> <joiner> <waiter>   done: the waiter has its room
//   gone <from> <joiner> <waiter>   the waiter has left: line the joiner up again
//   back <from> <waiter>            my joiner left first: line your waiter up again
//   rec <from> <to> <sender> <record>   a record for a member of a room of both relays
//   left <from> <to> <sender>       the sender has left the room
//
// Redis lost: rooms across relays end (their members hear "$onpeerdisconnected"), rooms within
// this relay go on, new players are paired only with players of this relay, and the lobby keeps
// trying to reach Redis every second; once back, it pairs across relays again. A relay whose
// presence expires is taken for gone: the members of its rooms here are told.
//
// All of it runs on one thread of its own, on an Asio loop; the players' threads only post to it.
#include <atomic>
#include <cstdint>
#include <memory>

#include "servers/relay/lobby.h"
#include "servers/relay/relay_server.h"

namespace relay {

std::unique_ptr<Lobby> MakeClusterLobby(const ClusterConfig& config, const RelayLimits& limits,
                                        std::atomic<std::int64_t>& rooms, std::atomic<std::int64_t>& waiting);

}  // namespace relay
