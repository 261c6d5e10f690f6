// SPDX-License-Identifier: MIT
// Relays that share a throwaway Redis: players of different relays are paired in the order of
// their joins and race as on one relay; a relay that stops or dies, and Redis lost and back.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/relay_wire.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "host/base/log.h"
#include "servers/relay/redis_link.h"
#include "servers/relay/relay_server.h"
#include "tests/servers/relay/raw_relay_client.h"
#include "tests/servers/relay/redis_process.h"
#include "tests/servers/relay/relay_process.h"

using namespace vornix::multiplayer;
using relay_test::RawRelayClient;
using relay_test::RedisProcess;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {

// A move whose bytes hold both 0x25 and 0x26.
Bytes Move(std::int32_t question) {
  // 0x26 ends a record on the wire, so these bytes arrive whole only if they are escaped on the
  // way. The same question gives the same message, so tests build the expected one anew.
  return SocketMessages::ObjectToByteArray(MessageGameMove{question, true, 0x26, 0x25, host::TimeSpan(0x26252625)}, 12);
}

// A record of another kind or sender gives an empty result, as does the "" that callers pass after
// a timeout. Neither equals a move, so one comparison catches them all.
Bytes Relayed(const std::string& record, const std::string& sender) {
  std::string head = "@" + sender + "|";
  if (record.rfind(head, 0) != 0) return {};
  Bytes data(record.begin() + static_cast<std::ptrdiff_t>(head.size()), record.end());
  relay_wire::Unescape(data);
  return data;
}

// Asks done before the clock, so it runs at least once; a slow done can overrun the time.
template <class F>
bool Within(double seconds, F done) {
  auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The client can be neither copied nor moved; the pointer lets a Player be returned by value.
struct Player {
  std::unique_ptr<RawRelayClient> client;
  std::string id;
};

class RelayCluster : public ::testing::Test {
 protected:
  // Destroyed last to first: the relays go while their Redis still runs, and the log captures
  // until both are gone.
  host::LogCapture log;
  std::unique_ptr<RedisProcess> redis;
  std::vector<std::unique_ptr<relay::RelayServer>> relays;

  void SetUp() override {
    if (!RedisProcess::Installed()) GTEST_SKIP() << "redis-server is not installed";
    redis = std::make_unique<RedisProcess>();
    ASSERT_TRUE(redis->Ok()) << "the throwaway Redis did not start";
  }

  // Returns without waiting for the link to Redis. The reference outlives later calls, because the
  // vector holds pointers.
  relay::RelayServer& StartRelay(std::string password = {}) {
    relay::RelayConfig config;
    config.port = 0;
    config.threads = 2;
    config.cluster.redis = redis->Socket();
    config.cluster.redisPassword = std::move(password);
    config.cluster.presenceSeconds = 1;
    relays.push_back(std::make_unique<relay::RelayServer>(config));
    relays.back()->Start();
    return *relays.back();
  }
  static bool Up(const relay::RelayServer& r) { return r.Describe().find("redis=up") != std::string::npos; }
  void StartUp(int n) {
    for (int i = 0; i < n; i++) StartRelay();
    // A relay without Redis pairs only its own players, so tests join players once the link is up.
    for (auto& r : relays) ASSERT_TRUE(Within(5, [&] { return Up(*r); })) << r->Describe();
  }

  static Player Joined(const relay::RelayServer& r) {
    Player p{std::make_unique<RawRelayClient>(r.Port()), {}};
    p.id = p.client->Join();
    return p;
  }
  // Both hear the room with the earlier joiner first.
  static void ExpectRoom(Player& first, Player& second) {
    // Next skips nothing, so a stray record fails here. Once both have read their two records, a
    // test can expect the next event directly.
    std::string roster = "$onroomconnected|" + first.id + "," + second.id;
    EXPECT_EQ(first.client->Next(), "$onpeerconnected|" + second.id);
    EXPECT_EQ(first.client->Next(), roster);
    EXPECT_EQ(second.client->Next(), "$onpeerconnected|" + first.id);
    EXPECT_EQ(second.client->Next(), roster);
  }
  static void ExpectMoves(Player& a, Player& b, std::int32_t question) {
    ASSERT_TRUE(a.client->Send(Move(question)));
    EXPECT_EQ(Relayed(b.client->NextStartingWith("@").value_or(""), a.id), Move(question));
    ASSERT_TRUE(b.client->Send(Move(question + 1)));
    EXPECT_EQ(Relayed(a.client->NextStartingWith("@").value_or(""), b.id), Move(question + 1));
  }
};

}  // namespace

TEST(RedisAddress, IsReadFromHostPortOrASocketPath) {
  struct Case {
    const char* text;
    const char* host;
    int port;
    const char* path;
  };
  for (auto c : {Case{"127.0.0.1:6380", "127.0.0.1", 6380, ""}, Case{"redis.example.org", "redis.example.org", 6379, ""},
                 Case{"[::1]:7000", "::1", 7000, ""}, Case{"/run/redis/redis.sock", "", 6379, "/run/redis/redis.sock"}}) {
    SCOPED_TRACE(c.text);
    auto a = relay::ParseRedisAddress(c.text);
    EXPECT_EQ(a.host, c.host);
    EXPECT_EQ(a.port, c.port);
    EXPECT_EQ(a.unixPath, c.path);
  }
  // 70000 is above the highest port, 65535; without brackets the port of "::1:6379" cannot be told
  // from the address.
  for (const char* bad : {"", ":6379", "host:", "host:0", "host:70000", "host:63x9", "::1:6379", "[::1", "[::1]6379"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(relay::ParseRedisAddress(bad), std::invalid_argument);
  }
}

TEST_F(RelayCluster, PlayersOfDifferentRelaysArePairedInJoinOrderAndRaceAsOnOneRelay) {
  StartUp(2);
  auto &r1 = *relays[0], &r2 = *relays[1];
  // Declarators run left to right, so the joins come in the order a to f: a-b and c-d span the
  // relays, e-f is within r1.
  Player a = Joined(r1), b = Joined(r2), c = Joined(r2), d = Joined(r1), e = Joined(r1), f = Joined(r1);
  ExpectRoom(a, b);
  ExpectRoom(c, d);
  ExpectRoom(e, f);
  ExpectMoves(a, b, 1);
  ExpectMoves(d, c, 3);
  ExpectMoves(e, f, 5);
  // Not back to the sender.
  EXPECT_EQ(a.client->Next(0.2), std::nullopt);
  // A room across relays counts on both: r1 has a-b, c-d and e-f, r2 the first two.
  EXPECT_EQ(r1.Stats().rooms, 3u);
  EXPECT_EQ(r2.Stats().rooms, 2u);
  EXPECT_NE(r1.Describe().find("across=2 across_made=2"), std::string::npos) << r1.Describe();

  // A leave, an ordinary one or a player dropped for garbage, reaches the other relay.
  a.client->Close();
  EXPECT_EQ(b.client->Next(), "$onpeerdisconnected|" + a.id);
  ASSERT_TRUE(c.client->Send(std::string("\xff\xfe not a race message")));
  EXPECT_EQ(d.client->Next(), "$onpeerdisconnected|" + c.id);
  EXPECT_TRUE(Within(2, [&] { return r1.Describe().find("across=0") != std::string::npos; })) << r1.Describe();
  EXPECT_TRUE(Within(2, [&] { return r2.Stats().rooms == 0; }));
  EXPECT_EQ(r1.Stats().rooms, 1u);
}

TEST_F(RelayCluster, AWaiterWhoLeftOrWhoseRelayStoppedGivesUpItsTurn) {
  StartUp(3);
  {
    Player gone = Joined(*relays[0]);
    gone.client->Close();
  }
  // Were the departed player's place still honoured, s would be paired with it and a left waiting.
  Player s = Joined(*relays[2]), a = Joined(*relays[1]);
  ExpectRoom(s, a);
  Player w = Joined(*relays[2]);
  // The stop has to find w in line, or it would not show that waiters are withdrawn.
  ASSERT_TRUE(Within(2, [&] { return relays[2]->Stats().waiting == 1; }));
  // A relay that stops tells the other relays' members of its rooms and takes its waiters out
  // of the line: the next two are paired with each other at once, in their order.
  relays[2]->Stop();
  EXPECT_EQ(a.client->Next(), "$onpeerdisconnected|" + s.id);
  Player c = Joined(*relays[0]), b = Joined(*relays[1]);
  ExpectRoom(c, b);
  ExpectMoves(c, b, 1);
}

TEST_F(RelayCluster, RedisLostEndsRoomsAcrossRelaysKeepsTheOthersAndPairingResumesWhenItIsBack) {
  StartUp(2);
  auto &r1 = *relays[0], &r2 = *relays[1];
  Player x = Joined(r1), y = Joined(r2);
  ExpectRoom(x, y);
  Player l1 = Joined(r1), l2 = Joined(r1);
  ExpectRoom(l1, l2);

  // SIGKILL: Redis cannot take its leave. x and y can no longer reach each other, so each hears
  // the other go, though both stay connected; l1 and l2 share r1 and need no Redis.
  redis->Stop(true);
  EXPECT_EQ(x.client->Next(), "$onpeerdisconnected|" + y.id);
  EXPECT_EQ(y.client->Next(), "$onpeerdisconnected|" + x.id);
  ExpectMoves(l1, l2, 1);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "new players are paired only with players of this relay"));

  // Meanwhile players are paired within their relay only.
  Player p = Joined(r1), q = Joined(r2), s = Joined(r1);
  ExpectRoom(p, s);
  // q joined between p and s but on the other relay, so it waits on, and comes first in the roster
  // once t joins below.
  EXPECT_EQ(q.client->Next(0.5), std::nullopt);

  redis->Start();
  ASSERT_TRUE(redis->Ok());
  // Both links must be up before t joins, or t would wait on r1 and q on r2.
  ASSERT_TRUE(Within(5, [&] { return Up(r1) && Up(r2); }));
  EXPECT_TRUE(log.Contains("is back: pairing across relays again"));
  Player t = Joined(r1);
  ExpectRoom(q, t);
  ExpectMoves(q, t, 3);
  ExpectMoves(l1, l2, 5);
}

TEST_F(RelayCluster, AWrongPasswordKeepsARelayAloneAndTheRightOneJoinsIt) {
  relays.clear();
  // The new Redis starts before the one from SetUp is destroyed; each has its own folder, so their
  // sockets do not collide.
  redis = std::make_unique<RedisProcess>("s3cret-word");
  ASSERT_TRUE(redis->Ok());
  auto& right = StartRelay("s3cret-word");
  auto& other = StartRelay("s3cret-word");
  auto& wrong = StartRelay("not-it");
  ASSERT_TRUE(Within(5, [&] { return Up(right) && Up(other); }));
  Player a = Joined(right), b = Joined(other);
  ExpectRoom(a, b);
  // Waits for the refusal first: a link that is down before it may only be a relay still
  // connecting.
  EXPECT_TRUE(Within(3, [&] { return log.Contains(host::LogLevel::Warning, "refused the password"); }));
  EXPECT_FALSE(Up(wrong));
  for (auto& line : log.Lines()) EXPECT_EQ(line.text.find("s3cret"), std::string::npos) << line.text;
}

// The relay program: killed outright, it tells nobody; the others see its presence expire.
TEST_F(RelayCluster, PlayersWhosePartnersRelayDiedHearItWithinFiveSeconds) {
  // Programs of their own, as SIGKILL for a relay inside the test would end the test too.
  relay_test::RelayProcess alive({"--relay_redis=" + redis->Socket(), "--relay_threads=2"});
  relay_test::RelayProcess doomed({"--relay_redis=" + redis->Socket(), "--relay_threads=2"});
  // Both are in once a player of each is paired across.
  std::unique_ptr<RawRelayClient> a, b;
  std::string ida, idb;
  // Each try joins a fresh pair, since two relays not yet linked leave both players waiting.
  // Comparing the whole roster rejects a room with a leftover of an earlier try.
  ASSERT_TRUE(Within(10, [&] {
    a = std::make_unique<RawRelayClient>(alive.Port());
    ida = a->Join();
    b = std::make_unique<RawRelayClient>(doomed.Port());
    idb = b->Join();
    if (a->NextStartingWith("$onroomconnected", 0.5) == "$onroomconnected|" + ida + "," + idb) return true;
    return false;
  }));
  RawRelayClient stranded(doomed.Port());
  stranded.Join();
  ::kill(doomed.Pid(), SIGKILL);
  auto killed = Clock::now();
  // Waits longer than the 5 s allowed, so a late notice fails on its time and not as a missing
  // record.
  EXPECT_EQ(a->Next(8), "$onpeerdisconnected|" + idb);
  EXPECT_LT(Clock::now() - killed, std::chrono::seconds(5));
  // The dead relay's waiter is skipped.
  RawRelayClient c(alive.Port()), d(alive.Port());
  // Had the stranded player kept its place, c would be paired with it instead of d.
  std::string idc = c.Join(), idd = d.Join();
  EXPECT_EQ(c.NextStartingWith("$onroomconnected", 5), "$onroomconnected|" + idc + "," + idd);
}
