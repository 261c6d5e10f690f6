// SPDX-License-Identifier: MIT
#include "servers/relay/relay_server.h"
#include "servers/relay/relay_metrics.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/relay_wire.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "host/base/log.h"
#include "tests/servers/relay/blob_message.h"
#include "tests/servers/relay/raw_relay_client.h"

using namespace vornix::multiplayer;
using relay_test::BlobMessage;
using relay_test::RawRelayClient;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A message whose bytes hold both 0x25 and 0x26.
Bytes Move(std::int32_t question) {
  // Clients send a message raw; toward a client 0x26 ends a record, so these bytes survive only if
  // the relay escapes them.
  return SocketMessages::ObjectToByteArray(MessageGameMove{question, true, 0x26, 0x25, host::TimeSpan(0x26252625)}, 12);
}

// What the sender's message looks like once the receiver has unescaped it.
Bytes Relayed(const std::string& record, const std::string& sender) {
  std::string head = "@" + sender + "|";
  if (record.rfind(head, 0) != 0) return {};
  Bytes data(record.begin() + static_cast<std::ptrdiff_t>(head.size()), record.end());
  relay_wire::Unescape(data);
  return data;
}

// Each test begins with a relay at default limits. One that needs others resets server and calls
// Start again; the port is then chosen anew, so clients must be made afterwards.
class Relay : public ::testing::Test {
 protected:
  host::LogCapture log;
  std::unique_ptr<relay::RelayServer> server;

  void Start(relay::RelayLimits limits = {}) {
    relay::RelayConfig config;
    config.port = 0;
    config.threads = 2;  // rooms span threads
    config.limits = limits;
    server = std::make_unique<relay::RelayServer>(config);
    server->Start();
  }
  void SetUp() override { Start(); }
  std::uint16_t Port() const { return server->Port(); }

  struct Pair {
    std::unique_ptr<RawRelayClient> host, guest;
    std::string hostId, guestId;
  };
  // Nobody may be waiting when this is called: a leftover waiter would get the host, and the guest
  // would be left alone. Reading up to the roster skips the notice before it, so the next record
  // is an event of the race.
  Pair Room() {
    Pair p;
    p.host = std::make_unique<RawRelayClient>(Port());
    p.hostId = p.host->Join();
    p.guest = std::make_unique<RawRelayClient>(Port());
    p.guestId = p.guest->Join();
    EXPECT_EQ(p.host->NextStartingWith("$onroomconnected"), "$onroomconnected|" + p.hostId + "," + p.guestId);
    EXPECT_EQ(p.guest->NextStartingWith("$onroomconnected"), "$onroomconnected|" + p.hostId + "," + p.guestId);
    return p;
  }
  // The race goes on: a move each way arrives intact.
  void ExpectRaceGoesOn(Pair& p, std::int32_t question) {
    ASSERT_TRUE(p.host->Send(Move(question)));
    EXPECT_EQ(Relayed(p.guest->NextStartingWith("@").value_or(""), p.hostId), Move(question));
    ASSERT_TRUE(p.guest->Send(Move(question + 1)));
    EXPECT_EQ(Relayed(p.host->NextStartingWith("@").value_or(""), p.guestId), Move(question + 1));
  }
};

}  // namespace

TEST_F(Relay, PairsPlayersInTheOrderTheyJoin) {
  RawRelayClient a(Port()), b(Port()), c(Port()), d(Port());
  std::string ida = a.Join();
  std::string idb = b.Join();
  EXPECT_EQ(a.Next(), "$onpeerconnected|" + idb);
  EXPECT_EQ(a.Next(), "$onroomconnected|" + ida + "," + idb);
  EXPECT_EQ(b.Next(), "$onpeerconnected|" + ida);
  EXPECT_EQ(b.Next(), "$onroomconnected|" + ida + "," + idb);
  // d connected before c but joins after it: the join decides.
  std::string idc = c.Join();
  std::string idd = d.Join();
  EXPECT_EQ(d.NextStartingWith("$onroomconnected"), "$onroomconnected|" + idc + "," + idd);

  std::vector<std::string> ids = {ida, idb, idc, idd};
  for (auto& id : ids) {
    EXPECT_GE(id.size(), 10u);
    // In the records | ends the sender, a comma parts the roster and & is 0x26, the end of a
    // record, so an id with one of these would be cut apart.
    EXPECT_EQ(id.find_first_of("|,&%"), std::string::npos) << id;
    for (auto& other : ids) {
      // Compares addresses, not text: an id skips only itself, and two equal ids still fail.
      if (&other == &id) continue;
      EXPECT_NE(id.substr(0, 10), other.substr(0, 10));
    }
  }
}

TEST_F(Relay, RelaysToTheOtherMemberOnlyWithEveryByteIntact) {
  Pair p = Room();
  Bytes move = Move(1);
  ASSERT_NE(std::find(move.begin(), move.end(), 0x26), move.end());
  ASSERT_TRUE(p.host->Send(move));
  std::string record = p.guest->Next().value_or("");
  EXPECT_EQ(record.find('\x26'), std::string::npos);
  // The client cuts at 0x26, so one left unescaped would show here as a shortened record.
  EXPECT_EQ(Relayed(record, p.hostId), move);
  EXPECT_FALSE(p.host->Next(0.2).has_value()) << "the sender hears its own message";

  // Two messages in one write arrive as two records; one written in pieces arrives whole.
  Bytes two = Move(2);
  Bytes three = Move(3);
  two.insert(two.end(), three.begin(), three.end());
  ASSERT_TRUE(p.guest->Send(two));
  EXPECT_EQ(Relayed(p.host->Next().value_or(""), p.guestId), Move(2));
  EXPECT_EQ(Relayed(p.host->Next().value_or(""), p.guestId), Move(3));
  Bytes four = Move(4);
  // With TCP_NODELAY and the pauses the relay gets pieces and has to hold them until the message
  // is complete: 120 bytes would go as 50, 50 and 20.
  for (std::size_t at = 0; at < four.size(); at += 50) {
    ASSERT_TRUE(p.host->Send(std::span(four).subspan(at, std::min<std::size_t>(50, four.size() - at))));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(Relayed(p.guest->Next().value_or(""), p.hostId), four);
}

TEST_F(Relay, TellsTheOtherMemberWhenAPlayerVanishes) {
  Pair p = Room();
  p.host->Close();
  EXPECT_EQ(p.guest->Next(), "$onpeerdisconnected|" + p.hostId);

  // A player who leaves while waiting is never paired.
  RawRelayClient gone(Port());
  gone.Join();
  gone.Close();
  // The relay notices the closed connection on its own time; a loaded machine may take a while.
  for (int i = 0; i < 500 && server->Stats().waiting != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The line must be empty before e joins, or e could be paired with the player who left.
  ASSERT_EQ(server->Stats().waiting, 0u);
  RawRelayClient e(Port()), f(Port());
  std::string ide = e.Join();
  std::string idf = f.Join();
  EXPECT_EQ(f.NextStartingWith("$onroomconnected"), "$onroomconnected|" + ide + "," + idf);
}

TEST_F(Relay, DropsGarbageAndHalfMessagesAndKeepsServingTheRace) {
  // Made first and left alone until the end, so its moves show that the drops in between did not
  // touch it.
  Pair race = Room();
  {
    RawRelayClient hello(Port());
    hello.Send("hello");
    EXPECT_TRUE(hello.ClosedWithin(2));
  }
  // A room whose host sends bytes that are no race message: the host goes, the guest hears it.
  Pair bad = Room();
  Bytes garbage = Move(1);
  // Only the byte after the command changes, so the message still begins like a race message and
  // is refused for its stream.
  garbage[1] = 0x77;
  bad.host->Send(garbage);
  EXPECT_TRUE(bad.host->ClosedWithin(2));
  EXPECT_EQ(bad.guest->Next(), "$onpeerdisconnected|" + bad.hostId);

  // Half a message and then the end: nothing of it reaches the guest.
  Pair half = Room();
  Bytes move = Move(5);
  half.host->Send(std::span(move).first(move.size() / 2));
  // Gives the relay time to read the half first, so that it really holds a part when the end
  // comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  half.host->Close();
  EXPECT_EQ(half.guest->Next(), "$onpeerdisconnected|" + half.hostId);

  ExpectRaceGoesOn(race, 10);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "not a race message"));
}

TEST_F(Relay, EnforcesItsLimits) {
  server.reset();
  relay::RelayLimits limits;
  limits.maxMessageBytes = 1024;
  limits.messagesPerSecond = 5;
  limits.handshakeSeconds = 0.5;
  limits.idleSeconds = 1.5;
  Start(limits);

  RawRelayClient silent(Port());
  EXPECT_TRUE(silent.ClosedWithin(4)) << "no join";

  Pair big = Room();
  // Well formed, so refused for its size alone. The result of Send is ignored, as the relay may
  // close before taking all bytes.
  big.host->Send(BlobMessage(2000));
  EXPECT_TRUE(big.host->ClosedWithin(2)) << "message over the size limit";

  Pair chatty = Room();
  int heard = 0;
  for (int i = 0; i < 30; i++) chatty.host->Send(Move(i));
  // At 5 a second a burst of 10 may pass, so 30 in a row run over the limit. The loop ends at the
  // leave or after 2 s without a record.
  while (auto r = chatty.guest->Next(2)) {
    if (r->rfind("@", 0) == 0) heard++;
    if (r->rfind("$onpeerdisconnected", 0) == 0) break;
  }
  EXPECT_LE(heard, 10) << "bursts of twice the rate pass, no more";
  EXPECT_GE(heard, 5);

  Pair idle = Room();
  EXPECT_TRUE(idle.guest->ClosedWithin(4)) << "silent after joining";

  auto drops = server->Stats().drops;
  auto count = [&](relay::DropCause cause) { return drops[static_cast<std::size_t>(cause)]; };
  EXPECT_EQ(count(relay::DropCause::NoJoinInTime), 1u);
  EXPECT_EQ(count(relay::DropCause::Malformed), 1u) << "the message over the size limit";
  EXPECT_EQ(count(relay::DropCause::TooManyMessages), 1u);
  // At least one: other clients of this test that fell silent may have been dropped for it too.
  EXPECT_GE(count(relay::DropCause::Idle), 1u) << "the silent room";
  EXPECT_EQ(count(relay::DropCause::NotJoin) + count(relay::DropCause::SlowReader), 0u);
}

TEST_F(Relay, DropsAReaderThatFallsBehindInsteadOfBufferingForIt) {
  server.reset();
  relay::RelayLimits limits;
  // Lifts the rate limit out of the way, so the flood below meets the queue limit instead.
  limits.messagesPerSecond = 1e6;
  limits.maxQueuedBytes = 64 * 1024;
  Start(limits);
  Pair race = Room();

  RawRelayClient sender(Port());
  std::string senderId = sender.Join();
  // The small receive buffer fills quickly, so what the relay sends soon piles up in its queue.
  RawRelayClient sleeper(Port(), 4096);  // never reads
  std::string sleeperId = sleeper.Join();
  ASSERT_TRUE(sender.NextStartingWith("$onroomconnected").has_value());
  Bytes blob = BlobMessage(8000);
  std::optional<std::string> notice;
  // Up to 4000 blobs of 8000 bytes are 32 MB, far beyond the 64 KiB allowed. Waiting 0.05 s for
  // the notice on each turn could take 200 s; on every 50th it is 4 s at most.
  for (int i = 0; i < 4000 && !notice; i++) {
    if (!sender.Send(blob)) break;
    if (i % 50 == 49) notice = sender.NextStartingWith("$onpeerdisconnected", 0.05);
  }
  if (!notice) notice = sender.NextStartingWith("$onpeerdisconnected");
  EXPECT_EQ(notice, "$onpeerdisconnected|" + sleeperId);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "reads too slowly"));
  ExpectRaceGoesOn(race, 20);
  // Exactly one: the sender is not dropped for what its partner failed to read.
  EXPECT_EQ(server->Stats().drops[static_cast<std::size_t>(relay::DropCause::SlowReader)], 1u);
}

TEST_F(Relay, TheTimeToJoinRunsFromTheConnectionWhateverBytesCome) {
  server.reset();
  relay::RelayLimits limits;
  limits.handshakeSeconds = 1;
  Start(limits);
  // "join" a letter at a time, each well within the limit of the one before: the last comes
  // 1.6 s after the connection and is too late.
  RawRelayClient slow(Port());
  // The letters go at about 0, 0.53, 1.06 and 1.59 s. A clock restarted by each letter would never
  // see the full second and would let the join through.
  for (char letter : std::string("joi")) {
    ASSERT_TRUE(slow.Send(std::string(1, letter)));
    std::this_thread::sleep_for(std::chrono::milliseconds(530));
  }
  slow.Send("n");
  auto heard = slow.Next(2);
  EXPECT_FALSE(heard && heard->rfind("$uid|", 0) == 0) << "joined after " << limits.handshakeSeconds << " s";
  EXPECT_TRUE(slow.ClosedWithin(2));
  // In time, a join in pieces is a join.
  RawRelayClient quick(Port());
  quick.Send("jo");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  quick.Send("in");
  EXPECT_EQ(quick.Next().value_or("").rfind("$uid|", 0), 0u);
}

TEST_F(Relay, ItsMetricsCountConnectionsRoomsMessagesAndDropsByCause) {
  Pair race = Room();
  ExpectRaceGoesOn(race, 1);
  Pair other = Room();
  RawRelayClient waiting(Port());
  waiting.Join();
  {
    RawRelayClient hello(Port());
    hello.Send("hello");
    EXPECT_TRUE(hello.ClosedWithin(2));
  }
  other.host->Close();
  // Like the wait for hello's end, this makes sure the relay has seen the departure before the
  // counters are read.
  EXPECT_EQ(other.guest->Next(), "$onpeerdisconnected|" + other.hostId);

  std::string text = relay::MetricsText(server->Stats());
  // Accepted are 2 + 2 + 1 + 1 = 6; without hello and the host that left, 4 are open. The guest
  // left behind is connected but not waiting. The newline in each entry makes the whole value
  // match: 4 is not found in 40.
  for (const char* line : {"# TYPE brainory_relay_connections gauge\n", "brainory_relay_connections 4\n",
                           "brainory_relay_connections_accepted_total 6\n", "brainory_relay_waiting_players 1\n",
                           "brainory_relay_rooms 1\n", "brainory_relay_rooms_made_total 2\n",
                           "# TYPE brainory_relay_messages_total counter\n", "brainory_relay_messages_total 2\n",
                           "brainory_relay_drops_total{cause=\"not_join\"} 1\n",
                           "brainory_relay_drops_total{cause=\"malformed\"} 0\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
}
