// SPDX-License-Identifier: MIT
#pragma once
// A race on the game's own scene: its race manager plays in a room of two whose other player
// the test speaks for, over a stand-in backend that hands out one session of six questions.
#include <chrono>
#include <functional>
#include <thread>

#include "core/multiplayer/messages/message_game_start_param.h"
#include "core/multiplayer/race_manager.h"
#include "core/net/quiz_server.h"
#include "tests/app/scene/game_play_fixture.h"
#include "tests/core/multiplayer/race_fakes.h"
#include "tests/support/local_http_server.h"

namespace app_test {

using race_test::FakeRoomClient;
using vornix::multiplayer::GameStateKey;
using vornix::multiplayer::MessageGameMove;
using vornix::multiplayer::RaceManager;
using State = RaceManager::RaceState;

// The relay's ids of the two racers (the host joined first) and their names.
inline const std::string kHostId = "aaaaaaaaaa-host";
inline const std::string kGuestId = "bbbbbbbbbb-guest";
// Played in the order of questions_ids, not in the order sent.
inline const std::vector<int> kSessionOrder = {104, 101, 106, 102, 105, 103};

inline std::string SessionJson() {
  std::string questions;
  for (int id = 101; id <= 106; ++id) {
    std::string n = std::to_string(id);
    questions += std::string(questions.empty() ? "" : ",") + R"({"id":)" + n + R"(,"title":"Вопрос )" + n +
                 R"(?","body":"Верно )" + n + R"(\nНеверно 1\nНеверно 2\nНеверно 3"})";
  }
  std::string order;
  for (int id : kSessionOrder) order += (order.empty() ? "" : ",") + std::to_string(id);
  return R"({"id":42,"hostname":"aaaaaaaaaa","participants":["aaaaaaaaaa","bbbbbbbbbb"],"questions_ids":[)" + order +
         R"(],"questions":[)" + questions + "]}";
}

// The game's scene with a race ready to be played: what stands in for the room and the backend
// is set up before the scene loads.
class RaceScene : public GamePlay {
 protected:
  bool debugToasts = RaceManager::DebugToasts;

  void SetUp() override {
    RaceManager::DebugToasts = false;
    GameSceneTest::SetUp();
    BeforeStart();
    Start();
  }
  void TearDown() override {
    GamePlay::TearDown();
    RaceManager::DebugToasts = debugToasts;
  }
  virtual void BeforeStart() {}

  RaceManager& Race() { return *scene.manager->raceManager; }
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); i++) {
      host->Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Answers the running question and waits out its result; at a wait point the game stays.
  void Answer(bool right) {
    int index = Session().roundIndex();
    host->Click(AnswerPath(right));
    for (int i = 0; i < 200 && Session().roundIndex() == index && !Session().waitingForOthers; ++i) host->Frame();
    Settle();
  }
  bool Waiting() { return host->IsShown(names::kGameWaitingText); }
};

// The room is a stand-in whose other player the test speaks for.
class RaceOnTheScene : public RaceScene {
 protected:
  fixtures::LocalHttpServer backend;
  std::shared_ptr<FakeRoomClient> room = std::make_shared<FakeRoomClient>(std::vector<std::string>{kHostId, kGuestId}, kHostId);

  void BeforeStart() override {
    settings.Set("backend_url", backend.Url());
    backend.Respond(std::string(vornix::QuizServer::kAddGameSession), {200, SessionJson()});
    backend.Respond(std::string(vornix::QuizServer::kGetGameSession), {200, SessionJson()});
    // Registered first, the room stands in for the relay's.
    vornix::DependencyService::Register<vornix::multiplayer::iigoogleplay::RoomClient>(room);
  }

  bool Host() const { return room->self == room->participants[0]; }
  const std::string& PeerId() const { return Host() ? kGuestId : kHostId; }
  void FromPeer(const std::vector<std::uint8_t>& bytes) { Race().OnRealTimeMessageReceived(true, PeerId(), bytes); }
  void PeerSays(GameStateKey key, int value = 0) {
    FromPeer(vornix::multiplayer::SocketMessages::ObjectToByteArray(
        vornix::multiplayer::MessageGameState{static_cast<std::int32_t>(key), value}, 11));
  }
  // How often the local player sent this state signal.
  int Sent(GameStateKey key) {
    auto states = room->SentStates();
    return static_cast<int>(std::count(states.begin(), states.end(), std::to_string(static_cast<int>(key)) + "=0"));
  }
  std::vector<MessageGameMove> SentMoves() {
    std::vector<MessageGameMove> moves;
    for (auto& b : room->sent)
      if (!b.empty() && b[0] == 12) moves.push_back(vornix::multiplayer::SocketMessages::FromBytes<MessageGameMove>(b, 1));
    return moves;
  }

  // From the main page's race button to the first question, as host or as guest.
  void Pair(bool asHost) {
    room->self = room->participants[asHost ? 0 : 1];
    Click(names::kRaceButton);
    ASSERT_EQ(room->requests, std::vector<std::string>{"quick 1,1,0"});
    Race().OnRoomConnected(true);
    if (asHost) {
      ASSERT_TRUE(PumpUntil([&] {
        return std::any_of(room->sent.begin(), room->sent.end(), [](auto& b) { return !b.empty() && b[0] == 13; });
      }));
      PeerSays(GameStateKey::ImReady);
    } else {
      FromPeer(vornix::multiplayer::SocketMessages::ObjectToByteArray(vornix::multiplayer::MessageGameStartParam{6, 2, 42}, 13));
      ASSERT_TRUE(PumpUntil([&] { return Sent(GameStateKey::ImReady) == 1; }));
      PeerSays(GameStateKey::GameStart, 1);
    }
    Settle();
    ASSERT_EQ(Race().State(), State::Playing);
    ASSERT_EQ(ActiveName(), names::kGame);
  }
};

}  // namespace app_test
