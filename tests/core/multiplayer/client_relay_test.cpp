// SPDX-License-Identifier: MIT
// The socket client against the real relay on loopback.
#include <gtest/gtest.h>

#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "core/multiplayer/socket_room_client.h"
#include "host/base/log.h"
#include "servers/relay/relay_server.h"
#include "tests/core/multiplayer/relay_client_fixtures.h"
#include "tests/servers/relay/blob_message.h"

using namespace vornix::multiplayer;
using namespace relay_client_test;

namespace {

// Runs two socket clients against a relay server in the same process and checks that they pair,
// agree on the room's order, exchange messages unchanged both ways and notice a peer leaving. Each
// test calls Pair first, which puts both clients in one room, then acts on a client and pumps both
// through Until. What the clients report is collected in the recorders la and lb, which the tests
// compare with the expected events and bytes.
class ClientAndRelay : public ::testing::Test {
 protected:
  host::LogCapture log;
  relay::RelayServer server{[] {
    relay::RelayConfig c;
    // Port 0 lets the system pick a free port, so test runs do not collide.
    c.port = 0;
    c.threads = 2;
    return c;
  }()};
  std::shared_ptr<SocketRoomClient> a = std::make_shared<SocketRoomClient>();
  std::shared_ptr<SocketRoomClient> b = std::make_shared<SocketRoomClient>();
  Recorder la, lb;

  void SetUp() override {
    server.Start();
    // The port is known only once the server has started, so the clients get it here.
    for (auto* c : {a.get(), b.get()}) c->relayPort = server.Port();
  }
  bool Until(const std::function<bool()>& done) { return PumpUntil(done, {a.get(), b.get()}); }
  void Pair() {
    a->CreateQuickGame(1, 1, 0, &la);
    ASSERT_TRUE(Until([&] { return a->IsRoomConnected(); }));  // a joins first: it hosts
    b->CreateQuickGame(1, 1, 0, &lb);
    ASSERT_TRUE(Until([&] {
      // The emptiness checks come first because back() on an empty list is undefined.
      return !la.events.empty() && la.events.back() == "connected" && !lb.events.empty() && lb.events.back() == "connected";
    }));
  }
  // Runs after every test, so each one also checks that no listener was called outside the frame
  // loop.
  void TearDown() override {
    EXPECT_FALSE(la.calledOffTheFrameLoop);
    EXPECT_FALSE(lb.calledOffTheFrameLoop);
  }
};

std::vector<std::string> Ids(const iigoogleplay::ParticipantList& list) {
  std::vector<std::string> ids;
  for (auto& p : list) ids.push_back(p->ParticipantId());
  return ids;
}

}  // namespace

TEST_F(ClientAndRelay, TwoClientsPairAndSeeOneRoomInOneOrder) {
  Pair();
  // Peers as they joined are kept sorted; the room's order is the relay's.
  auto sorted = Ids(a->GetConnectedParticipants());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(la.events, (std::vector<std::string>{"progress 14", "peers+ " + Recorder::Join(sorted), "connected"}));
  EXPECT_EQ(Ids(a->GetConnectedParticipants()), Ids(b->GetConnectedParticipants()));
  // The client that joined first comes first, for both of them.
  EXPECT_EQ(Ids(a->GetConnectedParticipants()), (std::vector<std::string>{a->UID(), b->UID()}));
  EXPECT_EQ(a->GetSelf()->ParticipantId(), a->UID());
  EXPECT_EQ(b->GetSelf()->ParticipantId(), b->UID());
  EXPECT_NE(a->GetSelf()->DisplayName(), b->GetSelf()->DisplayName());
}

TEST_F(ClientAndRelay, MovesCrossTheRelayIntactBothWays) {
  Pair();
  std::vector<Bytes> sent;
  for (int q = 0; q < 6; q++) {
    // Ids, scores and ticks chosen so the bytes hold 0x25 and 0x26.
    sent.push_back(SocketMessages::ObjectToByteArray(
        MessageGameMove{0x2600 + q, q % 2 == 0, 0x25, 0x2625, host::TimeSpan(0x2526252625LL + q)}, 12));
    a->SendMessageToAll(true, sent.back());
    // Both sides send the same bytes, so one list serves to check both directions.
    b->SendMessageToAll(true, sent.back());
  }
  // Longer than one read of 4,096 bytes: the record is kept across reads.
  Bytes big = relay_test::BlobMessage(7000, '&');
  a->SendMessageToAll(true, big);
  // Only a sends the long message, so b receives seven and a six.
  ASSERT_TRUE(Until([&] { return la.messages.size() == 6 && lb.messages.size() == 7; }));
  for (int q = 0; q < 6; q++) {
    EXPECT_EQ(lb.messages[q], std::make_pair(a->UID(), sent[q]));
    EXPECT_EQ(la.messages[q], std::make_pair(b->UID(), sent[q]));
    // The record starts at offset 1, behind the command byte.
    EXPECT_EQ(SocketMessages::FromBytes<MessageGameMove>(lb.messages[q].second, 1).question_id, 0x2600 + q);
  }
  EXPECT_EQ(lb.messages[6].second, big);
}

TEST_F(ClientAndRelay, APeerThatVanishesIsReportedDisconnected) {
  Pair();
  // The id is kept before b leaves, to name it in the event a receives.
  std::string gone = b->UID();
  b->LeaveRoom();
  ASSERT_TRUE(Until([&] { return la.events.back() == "peers- " + gone; }));
  EXPECT_EQ(Ids(a->GetConnectedParticipants()), (std::vector<std::string>{a->UID()}));
}
