// SPDX-License-Identifier: MIT
#include "core/multiplayer/socket_room_client.h"

#include <gtest/gtest.h>

#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/relay_wire.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "host/base/log.h"
#include "tests/core/multiplayer/relay_client_fixtures.h"

using namespace vornix::multiplayer;
using namespace relay_client_test;

namespace {

// bytesRead is how much of the buffer counts as received; a negative value means the whole text.
std::optional<std::vector<ServerResponse>> Read(std::string_view text, int bytesRead = -1) {
  Bytes b(text.begin(), text.end());
  return SocketRoomClient::MyRead(b, bytesRead < 0 ? static_cast<int>(b.size()) : bytesRead);
}

std::vector<std::string> Commands(const std::vector<ServerResponse>& records) {
  std::vector<std::string> out;
  // A record with an unknown command has an empty cmd and is shown by its first byte: "xyz" gives
  // "x" and "$hello|x" gives "$".
  for (auto& r : records) out.push_back(r.cmd.empty() ? std::string(1, r.firstByte) : r.cmd);
  return out;
}

// The values put the bytes 0x25 and 0x26 into the message, so it gets through only if escaping and
// unescaping both work.
Bytes Move() { return SocketMessages::ObjectToByteArray(MessageGameMove{3, true, 0x26, 0x2526, host::TimeSpan(0x26)}, 12); }

std::string Escaped(const Bytes& b) {
  std::string out;
  relay_wire::AppendEscaped(out, b);
  return out;
}

std::vector<std::string> Ids(const iigoogleplay::ParticipantList& list) {
  std::vector<std::string> ids;
  for (auto& p : list) ids.push_back(p->ParticipantId());
  return ids;
}

class SocketClient : public ::testing::Test {
 protected:
  host::LogCapture log;
  ScriptedRelay relay;
  std::shared_ptr<SocketRoomClient> client = std::make_shared<SocketRoomClient>();
  Recorder listener;

  // Asks for a quick game and returns once the relay stand-in has heard "join".
  void Connect() {
    // The port has to be set before the request, which starts connecting at once.
    client->relayPort = relay.Port();
    client->CreateQuickGame(1, 1, 0, &listener);
    // Accept blocks the thread that runs the frames, so connecting and sending "join" must not
    // depend on Update. The pump after it waits until the client itself reports the connection.
    ASSERT_EQ(relay.Accept(), "join");
    ASSERT_TRUE(PumpUntil([&] { return client->IsConnected(); }, {client.get()}));
  }
  bool Until(const std::function<bool()>& done, double seconds = 5) { return PumpUntil(done, {client.get()}, seconds); }
  void TearDown() override { EXPECT_FALSE(listener.calledOffTheFrameLoop); }
};

}  // namespace

TEST(RelayRecordParser, CutsAtEachRecordEnd) {
  struct Case {
    std::string text;
    int bytesRead;
    std::vector<std::string> commands;
  } cases[] = {
      {"&", -1, {}},
      {"$uid|abcdefghijKL&", -1, {"uid"}},
      // The last record needs no closing byte.
      {"$uid|abcdefghijKL&$onpeerconnected|zzzzzzzzzz00", -1, {"uid", "onpeerconnected"}},
      // An empty record ends the read: what follows it is dropped.
      {"$uid|aaaaaaaaaa00&&$uid|bbbbbbbbbb00&", -1, {"uid"}},
      {"xyz&$hello|x&", -1, {"x", "$"}},
      {"$uid|abcdefghijKL&$uid|zzzzzzzzzz00&", 18, {"uid"}},
      {"@abcdefghijKL|data&", -1, {"playermsg"}},
      {"$onpeerdisconnected|zzzzzzzzzz00&", -1, {"onpeerdisconnected"}},
  };
  // The case with 18 bytes read covers exactly "$uid|abcdefghijKL&": 5 + 12 + 1. The second record
  // lies in the buffer beyond that and must not be parsed.
  for (auto& c : cases) {
    auto records = Read(c.text, c.bytesRead);
    // Fewer than two bytes give no result at all, which differs from an empty list of records.
    if (c.text.size() < 2) {
      EXPECT_FALSE(records.has_value()) << c.text;
      continue;
    }
    ASSERT_TRUE(records.has_value()) << c.text;
    EXPECT_EQ(Commands(*records), c.commands) << c.text;
  }
  // What decides is the number of bytes read and not the buffer's size: one byte of a full record
  // still gives nothing.
  EXPECT_FALSE(Read("$uid|abcdefghijKL&", 1).has_value());

  auto room = Read("$onroomconnected|cccccccccc00,aaaaaaaaaa00,bbbbbbbbbb00&");
  EXPECT_EQ((*room)[0].uids, (std::vector<std::string>{"cccccccccc00", "aaaaaaaaaa00", "bbbbbbbbbb00"}));
  auto message = Read("@abcdefghijKL|" + Escaped(Move()) + "&");
  EXPECT_EQ((*message)[0].uid, "abcdefghijKL");
  // The parser hands out the data already unescaped, equal to the original message.
  EXPECT_EQ((*message)[0].data, Move());

  // Both kinds of record need a '|'; without it the parser throws, and in a running client that
  // ends the reader.
  for (std::string bad : {"@nobar&", "$nobar&"}) EXPECT_THROW(Read(bad), std::runtime_error) << bad;
  auto seat = SocketRoomClient::MakeParticipant("abcdefghijKL");
  EXPECT_EQ(seat->DisplayName(), "abcdefghij");
  EXPECT_EQ(seat->Player()->userName(), "abcdefghij");
  EXPECT_EQ(seat->Player()->id(), "abcdefghijKL");
  // The name is cut from the first ten characters, so a shorter id is refused.
  EXPECT_THROW(SocketRoomClient::MakeParticipant("short"), std::runtime_error);
}

TEST_F(SocketClient, TurnsTheRelaysRecordsIntoRoomEventsOnTheFrameLoop) {
  Connect();
  relay.Write("$uid|abcdefghijKL&");
  ASSERT_TRUE(Until([&] { return client->IsRoomConnected(); }));
  EXPECT_EQ(client->GetSelf()->DisplayName(), "abcdefghij");
  EXPECT_EQ(client->GetConnectedParticipants().size(), 1u);

  // A peer record and a message in one read, the message full of 0x25 and 0x26.
  relay.Write("$onpeerconnected|zzzzzzzzzz00&@zzzzzzzzzz00|" + Escaped(Move()) + "&");
  ASSERT_TRUE(Until([&] { return listener.events.size() >= 3; }));
  // The event for a new peer lists the whole room, this client's own id included, and the message
  // comes after it, in the order of the records.
  EXPECT_EQ(listener.events, (std::vector<std::string>{"progress 14", "peers+ abcdefghijKL,zzzzzzzzzz00", "message zzzzzzzzzz00"}));
  EXPECT_EQ(listener.messages[0].second, Move());

  // The room's order is the relay's, not sorted.
  relay.Write("$onroomconnected|zzzzzzzzzz00,abcdefghijKL,mmmmmmmmmm11&");
  ASSERT_TRUE(Until([&] { return listener.events.size() >= 4; }));
  EXPECT_EQ(listener.events.back(), "connected");
  EXPECT_EQ(Ids(client->GetConnectedParticipants()), (std::vector<std::string>{"zzzzzzzzzz00", "abcdefghijKL", "mmmmmmmmmm11"}));
  EXPECT_EQ(client->GetParticipant("mmmmmmmmmm11")->DisplayName(), "mmmmmmmmmm");

  // A record split across two reads arrives once, whole.
  std::string split = "@zzzzzzzzzz00|" + Escaped(Move()) + "&";
  // The header "@zzzzzzzzzz00|" takes 14 bytes, so a cut after 40 lies beyond it.
  relay.Write(std::string_view(split).substr(0, 40));
  // The pause lets the reader take the first part by itself; without it both writes could arrive
  // as one read.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  relay.Write(std::string_view(split).substr(40));
  ASSERT_TRUE(Until([&] { return listener.messages.size() == 2; }));
  EXPECT_EQ(listener.messages[1].second, Move());

  relay.Write("$hello|ignored&$onpeerdisconnected|mmmmmmmmmm11&");
  // The unknown "$hello" record raises no event and does not stop the record behind it in the same
  // read.
  ASSERT_TRUE(Until([&] { return listener.events.back() == "peers- mmmmmmmmmm11"; }));
  EXPECT_EQ(Ids(client->GetConnectedParticipants()), (std::vector<std::string>{"zzzzzzzzzz00", "abcdefghijKL"}));

  // A message record without '|' stops the reader: nothing after it arrives.
  std::size_t before = listener.events.size();
  relay.Write("@broken&");
  ASSERT_TRUE(Until([&] { return log.Contains(host::LogLevel::Error, ">TCP QUIT"); }));
  relay.Write("$onpeerdisconnected|zzzzzzzzzz00&");
  // A condition that never holds runs frames for a tenth of a second, giving anything that could
  // still arrive the time to do so.
  Until([] { return false; }, 0.1);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, ">StopSocketListener 1"));
  // The relay is gone for this client: the others are gone with it.
  EXPECT_EQ(listener.events.size(), before + 1);
  EXPECT_EQ(listener.events.back(), "peers- zzzzzzzzzz00");
}

TEST_F(SocketClient, AnIdTooShortStopsTheReader) {
  Connect();
  // The valid second record shows that the whole reader stops at the short id, not just that one
  // record: the client does not enter the room.
  relay.Write("$uid|short&$uid|abcdefghijKL&");
  ASSERT_TRUE(Until([&] { return log.Contains(host::LogLevel::Error, ">TCP QUIT"); }));
  Until([] { return false; }, 0.1);
  EXPECT_FALSE(client->IsRoomConnected());
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "shorter than 10 characters"));
}

TEST_F(SocketClient, SendsOnlyWhileConnected) {
  Bytes move = Move();
  client->SendMessageToAll(true, move);  // no connection yet: dropped
  Connect();
  client->SendMessage(true, "anyone", move, 5, 1);  // the whole array, whatever the range
  // A client's message goes out as it is, without escaping, sender or closing '&', so exactly
  // move.size() bytes are expected.
  EXPECT_EQ(relay.Read(move.size()), std::string(move.begin(), move.end()));
  client->LeaveRoom();
  EXPECT_FALSE(client->IsConnected());
  client->SendMessageToAll(true, move);
  // An empty read covers both dropped messages: had the one from before the connection been
  // queued, its bytes would still be waiting here.
  EXPECT_EQ(relay.Read(1, 100), "");
}

TEST_F(SocketClient, AFailedConnectionReportsFailureAndNoRoomEvent) {
  int closedPort;
  {
    // The relay is destroyed at the end of the block, which leaves a port number on which nobody
    // listens.
    ScriptedRelay gone;
    closedPort = gone.Port();
  }
  client->relayPort = closedPort;
  std::optional<bool> result;
  client->StartConnect([&](bool ok) { result = ok; });
  ASSERT_TRUE(Until([&] { return result.has_value(); }));
  EXPECT_FALSE(*result);
  EXPECT_TRUE(listener.events.empty());
}

TEST_F(SocketClient, ANewRoomRequestEndsTheEarlierConnection) {
  Connect();
  relay.Write("$uid|abcdefghijKL&");
  ASSERT_TRUE(Until([&] { return client->IsRoomConnected(); }));
  client->CreateQuickGame(1, 1, 0, &listener);
  EXPECT_EQ(relay.Read(1, 2000), "") << "the first connection is closed";
  // The second connection succeeds without an Accept, because the system completes it in the
  // listening socket's queue.
  ASSERT_TRUE(PumpUntil([&] { return client->IsConnected(); }, {client.get()}));
  // The id and the participants belonged to the earlier connection; the new one has not been given
  // a "$uid" record yet, so the room is empty again.
  EXPECT_FALSE(client->IsRoomConnected());
  EXPECT_TRUE(client->GetConnectedParticipants().empty());
}
