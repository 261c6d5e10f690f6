// SPDX-License-Identifier: MIT
// A whole race of the game's scene through each room adapter: Play Games rooms of the scripted
// stand-in, and the game's own relay behind the socket adapter. The other racer is a script on
// the far side of the same room that speaks the race's messages; the backend is the real one.
#include <gtest/gtest.h>

#include "app/devtools/play_games/play_games_room_client.h"
#include "app/devtools/play_games/socket_room_adapter.h"
#include "core/multiplayer/messages/relay_wire.h"
#include "platform/play_games/scripted_play_games.h"
#include "servers/relay/relay_server.h"
#include "tests/app/scene/race_fixture.h"
#include "tests/servers/backend/running_backend.h"
#include "tests/servers/relay/raw_relay_client.h"

using namespace app_test;
using vornix::multiplayer::SocketMessages;
using Bytes = std::vector<std::uint8_t>;
namespace gp = platform::play_games;
namespace own = vornix::multiplayer::iigoogleplay;

namespace {

// The other racer's side of the room: it joins, hears what the game sends, and sends.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void Join() = 0;
  virtual void Send(const Bytes& bytes) = 0;
  // Takes what arrived into heard.
  virtual void Poll() {}
  std::vector<Bytes> heard;
};

class PlayGamesPeer : public Peer, public gp::RealTimeMultiplayerListener {
 public:
  explicit PlayGamesPeer(std::shared_ptr<gp::ScriptedRoomHub> hub) : play(std::move(hub), "B", "g_b") {}
  gp::ScriptedPlayGames play;
  void Join() override { play.RealTime().CreateQuickGame(1, 1, 0, this); }
  void Send(const Bytes& bytes) override { play.RealTime().SendMessageToAll(true, bytes); }
  void OnRoomSetupProgress(float) override {}
  void OnRoomConnected(bool) override {}
  void OnLeftRoom() override {}
  void OnParticipantLeft(std::shared_ptr<gp::Participant>) override {}
  void OnPeersConnected(const std::vector<std::string>&) override {}
  void OnPeersDisconnected(const std::vector<std::string>&) override {}
  void OnRealTimeMessageReceived(bool, const std::string&, std::span<const std::uint8_t> data) override {
    heard.emplace_back(data.begin(), data.end());
  }
};

class RelayPeer : public Peer {
 public:
  explicit RelayPeer(std::uint16_t port) : client(port) {}
  relay_test::RawRelayClient client;
  void Join() override { client.Join(); }
  void Send(const Bytes& bytes) override { client.Send(bytes); }
  void Poll() override {
    while (auto record = client.Next(0)) {
      if (record->empty() || (*record)[0] != '@') continue;
      Bytes data(record->begin() + static_cast<long>(record->find('|') + 1), record->end());
      vornix::multiplayer::relay_wire::Unescape(data);
      heard.push_back(std::move(data));
    }
  }
};

class RaceThroughAdapter : public RaceScene {
 protected:
  fixtures::RunningBackend backend{fixtures::StorageKind::Sqlite};
  std::shared_ptr<own::RoomClient> adapter;

  void BeforeStart() override {
    settings.Set("backend_url", backend.Url());
    // The adapter takes the room client's place before the scene loads; its race manager, which
    // plays on the game screen, is made once the screen is there.
    vornix::DependencyService::Register(adapter);
  }
  template <class RaceT>
  std::shared_ptr<RaceT> RaceOnTheScreen() {
    auto race = std::make_shared<RaceT>(
        std::shared_ptr<vornix::game::RaceGame>(Session().shared_from_this(), &Session()));
    Session().race = race;
    scene.manager->raceManager = race;
    return race;
  }

  // The game hosts (it asks first); the peer answers by script: its move for each question as
  // the question starts, a wait after the third and the sixth.
  void PlayARace(Peer& peer, const std::function<bool()>& gameAsked) {
    const std::vector<MessageGameMove> peerMoves = {
        {0, true, 0, 1200, host::TimeSpan(2'550'000)}, {0, false, 1, 0, host::TimeSpan(19'210'000)},
        {0, true, 0, 1300, host::TimeSpan(9'000'000)}, {0, true, 0, 1100, host::TimeSpan(15'000'000)},
        {0, false, 2, 0, host::TimeSpan(4'000'000)},   {0, true, 0, 1400, host::TimeSpan(3'000'000)}};
    std::vector<MessageGameMove> sent;
    Session().OnRoundStart += [&](std::shared_ptr<vornix::Question>, int) {
      std::size_t i = static_cast<std::size_t>(Session().roundIndex());
      MessageGameMove move = peerMoves[i];
      move.question_id = Game().CurrentQuestion()->id;
      sent.push_back(move);
      peer.Send(SocketMessages::ObjectToByteArray(move, 12));
      if (i % 3 == 2)
        peer.Send(SocketMessages::ObjectToByteArray(
            vornix::multiplayer::MessageGameState{static_cast<int>(GameStateKey::ReportSetAnswersAndWait), 0}, 11));
    };
    Click(names::kRaceButton);
    ASSERT_TRUE(PumpUntil(gameAsked));
    peer.Join();
    bool ready = false;
    ASSERT_TRUE(PumpUntil([&] {
      peer.Poll();
      for (auto& b : peer.heard)
        if (!ready && !b.empty() && b[0] == 13) {
          ready = true;
          peer.Send(SocketMessages::ObjectToByteArray(vornix::multiplayer::MessageGameState{23, 0}, 11));
        }
      return Session().IsGameStart();
    }));
    EXPECT_TRUE(Race().IamHost());
    Settle();
    const bool rights[] = {true, false, true, true, false, true};
    for (bool right : rights) {
      // Past a wait point the next question comes after the host's signal.
      ASSERT_TRUE(PumpUntil([&] { return !Input().PAUSE(); }));
      Answer(right);
    }
    ASSERT_TRUE(PumpUntil([&] { return Session().IsGameEnd(); }));
    Settle();
    peer.Poll();

    EXPECT_EQ(Game().GameOverResult, GameOverType::COMPLETE);
    EXPECT_EQ(Race().State(), State::Finished);
    ASSERT_EQ(Session().RemotePlayers().size(), 1u);
    EXPECT_EQ(Session().RemotePlayers()[0]->moves, sent) << "every move of the peer, in order";
    std::vector<MessageGameMove> heardMoves;
    int waits = 0, goes = 0;
    for (auto& b : peer.heard) {
      if (b[0] == 12) heardMoves.push_back(SocketMessages::FromBytes<MessageGameMove>(b, 1));
      if (b[0] == 11) {
        int key = SocketMessages::FromBytes<vornix::multiplayer::MessageGameState>(b, 1).key;
        waits += key == 42;
        goes += key == 43;
      }
    }
    EXPECT_EQ(heardMoves, Session().Players()[0]->moves) << "every move of the game, as its rounds hold them";
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(goes, 2);
    EXPECT_TRUE(GameOverShown());
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->games.size(), 1u);
  }
};

class PlayGamesRace : public RaceThroughAdapter {
 protected:
  std::shared_ptr<gp::ScriptedRoomHub> hub = std::make_shared<gp::ScriptedRoomHub>();
  gp::ScriptedPlayGames playA{hub, "A", "g_a"};
  std::shared_ptr<brainory::PlayGamesRoomClient> client =
      std::make_shared<brainory::PlayGamesRoomClient>(nullptr, &playA.RealTime());

  void BeforeStart() override {
    adapter = client;
    RaceThroughAdapter::BeforeStart();
  }
};

class RelayRace : public RaceThroughAdapter {
 protected:
  relay::RelayServer relayServer{[] {
    relay::RelayConfig c;
    c.port = 0;
    return c;
  }()};
  std::shared_ptr<brainory::SocketRoomAdapter> client =
      std::make_shared<brainory::SocketRoomAdapter>(nullptr, nullptr);

  void BeforeStart() override {
    relayServer.Start();
    settings.Set("relay_port", std::to_string(relayServer.Port()));
    adapter = client;
    RaceThroughAdapter::BeforeStart();
  }
};

}  // namespace

TEST_F(PlayGamesRace, AWholeRaceThroughThePlayGamesAdapter) {
  client->Listener = RaceOnTheScreen<brainory::PlayGamesRaceManager>();
  ASSERT_EQ(Race().Provider(), client);
  PlayGamesPeer peer(hub);
  PlayARace(peer, [&] { return !playA.calls.empty(); });
  // Play Games names its participants apart from their players: the peer is found all the same.
  EXPECT_EQ(Session().RemotePlayers()[0]->participantId, "g_b");
  EXPECT_EQ(Race().GetRacers()[1]->ParticipantId(), "p_2");
}

TEST_F(RelayRace, AWholeRaceThroughTheSocketAdapterOverTheRelay) {
  auto* socket = scene.manager->GetComponent<vornix::multiplayer::SocketRoomClient>();
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(socket->relayPort, relayServer.Port());
  client->Client = socket;
  client->Listener = RaceOnTheScreen<brainory::SocketAdapterRaceManager>();
  ASSERT_EQ(Race().Provider(), client);
  RelayPeer peer(relayServer.Port());
  PlayARace(peer, [&] { return socket->IsRoomConnected(); });
}
