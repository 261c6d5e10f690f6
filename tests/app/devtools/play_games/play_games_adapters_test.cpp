// SPDX-License-Identifier: MIT
// The race behind the two room adapters: Play Games rooms (the scripted stand-in) with the
// conversion of their records, and the game's own relay. Each adapter hands its own race manager
// to the room, whatever listener the caller gives.
#include <gtest/gtest.h>

#include "app/devtools/play_games/participant_conversion.h"
#include "app/devtools/play_games/play_games_room_client.h"
#include "app/devtools/play_games/socket_room_adapter.h"
#include "core/multiplayer/messages/message_game_move.h"
#include "core/net/quiz_server.h"
#include "platform/play_games/scripted_play_games.h"
#include "servers/relay/relay_server.h"
#include "tests/core/multiplayer/race_fakes.h"
#include "tests/core/multiplayer/relay_client_fixtures.h"
#include "tests/core/ui/ui_fixture.h"
#include "tests/support/local_http_server.h"

using namespace race_test;
using brainory::PlayGamesRoomClient;
using brainory::SocketRoomAdapter;
using brainory::PlayGamesRaceManager;
using brainory::SocketAdapterRaceManager;
using brainory::ParticipantConversion;
using vornix::DependencyService;
using vornix::QuizServer;
using State = RaceManager::RaceState;
namespace gp = platform::play_games;

namespace {

// Plays races between two race managers in one process, once through scripted Play Games rooms and
// once through a relay server, while a local HTTP server answers the quiz requests with this one
// session. Device fills the service registry for one side at a time, and PumpUntil runs frames
// until both sides reach the awaited state. What one side reports is then looked for on the other
// side's fake screen. Two further tests cover the conversion of records, and how the Play Games
// adapter treats listeners and invitations.
const char* kSession =
    R"({"id":42,"hostname":"A","participants":["A","B"],"questions_ids":[7,3],)"
    R"("questions":[{"id":3,"title":"Столица Франции?","body":"Париж\nЛион"},{"id":7,"title":"2+2?","body":"4\n5"}]})";

// Keeps the list's order, so a test can compare members and order at once.
std::vector<std::string> Ids(const iigoogleplay::ParticipantList& list) {
  std::vector<std::string> ids;
  for (auto& p : list) ids.push_back(p->ParticipantId());
  return ids;
}

class Adapters : public ui_test::UiScene {
 protected:
  fixtures::LocalHttpServer backend;
  std::shared_ptr<QuizServer> quiz = std::make_shared<QuizServer>();
  std::shared_ptr<FakeSocial> social = std::make_shared<FakeSocial>();
  // The flag is static and outlives the test, so its value is taken here at construction and put
  // back in TearDown.
  bool debugToasts = RaceManager::DebugToasts;

  void SetUp() override {
    RaceManager::DebugToasts = false;
    UiScene::SetUp();
    Start();
    quiz->BackendUrl = backend.Url();
    // Creating and fetching a session answer with the same body, so both racers get the same two
    // questions whichever request they make.
    backend.Respond(std::string(QuizServer::kAddGameSession), {200, kSession});
    backend.Respond(std::string(QuizServer::kGetGameSession), {200, kSession});
  }
  void TearDown() override {
    RaceManager::DebugToasts = debugToasts;
    UiScene::TearDown();
  }
  // The registry of one device, its race manager made first, then the adapter it finds there.
  template <class Race, class Client, class... Behind>
  std::pair<std::shared_ptr<Race>, std::shared_ptr<Client>> Device(std::shared_ptr<FakeScreen> screen, Behind... behind) {
    // Both devices share one registry, so it is emptied and filled again for each. After the
    // second call it holds the second device's services only.
    DependencyService::Cleanup();
    manager->RegisterAsGameManager();
    DependencyService::Register<QuizServer>(quiz);
    DependencyService::Register<host::ISocialPlatform>(social);
    // The race comes first because the client's constructor takes it as the listener; the client
    // can be registered only after that.
    auto race = std::make_shared<Race>(screen);
    auto client = std::make_shared<Client>(race, behind...);
    DependencyService::Register<iigoogleplay::RoomClient>(client);
    // The race looks up its provider here, while this device's client is still the registered one.
    EXPECT_EQ(race->Provider(), client);
    return {race, client};
  }
  // Gives up after 2000 frames with 2 ms of sleep each, about four seconds at least, so a stuck
  // race fails the test instead of hanging it. The optional each runs before every frame, for
  // things the scene does not update itself. The condition is asked once more at the end, so a
  // change made by the last frame still counts.
  bool PumpUntil(const std::function<bool()>& done, std::function<void()> each = {}) {
    for (int i = 0; i < 2000 && !done(); i++) {
      if (each) each();
      host.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

}  // namespace

TEST(ConvertParticipant, CopiesEveryFieldBothWaysAndRefusesInvitations) {
  auto player = std::make_shared<gp::Player>("Анна", "g_anna", "https://avatars/anna.png");
  gp::ParticipantList theirs = {
      std::make_shared<gp::Participant>(gp::Participant{"Анна", "p_2", gp::ParticipantStatus::Joined, player, true}),
      std::make_shared<gp::Participant>(gp::Participant{"p_1", "p_1", gp::ParticipantStatus::Unresponsive, nullptr, false}),
  };
  auto own = ParticipantConversion::Convert(theirs);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(Ids(own), (std::vector<std::string>{"p_2", "p_1"})) << "order kept";
  EXPECT_EQ(own[0]->DisplayName(), "Анна");
  EXPECT_EQ(own[0]->Status(), iigoogleplay::ParticipantStatus::Joined);
  EXPECT_TRUE(own[0]->IsConnectedToRoom());
  EXPECT_EQ(own[0]->Player()->id(), "g_anna");
  EXPECT_EQ(own[0]->Player()->AvatarURL(), "https://avatars/anna.png");
  // The second participant was given no player, and that is how an automatched one comes out.
  EXPECT_TRUE(own[1]->IsAutomatch());
  EXPECT_EQ(own[1]->Status(), iigoogleplay::ParticipantStatus::Unresponsive);

  auto back = ParticipantConversion::Convert(own);
  EXPECT_EQ(back[0]->participantId, "p_2");
  EXPECT_EQ(back[0]->player->AvatarURL(), "https://avatars/anna.png");
  // A missing player stays null on the way back; no empty player is made up for it.
  EXPECT_EQ(back[1]->player, nullptr);
  // The typed null pointer selects the overload for a single participant, where null converts to
  // null.
  EXPECT_EQ(ParticipantConversion::Convert(std::shared_ptr<gp::Participant>()), nullptr);

  // A profile that is really a player keeps its avatar, while a plain host profile has none and
  // gets an empty address.
  EXPECT_EQ(ParticipantConversion::AsUserProfile(*own[0]->Player())->AvatarURL(), "https://avatars/anna.png");
  auto plain = ParticipantConversion::AsUserProfile(host::UserProfile("Бот", "bot-1", false, host::UserState::Online));
  EXPECT_EQ(plain->userName(), "Бот");
  EXPECT_EQ(plain->id(), "bot-1");
  EXPECT_EQ(plain->AvatarURL(), "");

  // An empty list has nothing to convert and passes; one invitation is enough to throw, and the
  // other direction throws as well.
  EXPECT_TRUE(ParticipantConversion::Convert(std::vector<std::shared_ptr<gp::Invitation>>{}).empty());
  EXPECT_THROW(ParticipantConversion::Convert(std::vector<std::shared_ptr<gp::Invitation>>{std::make_shared<gp::Invitation>()}),
               std::logic_error);
  EXPECT_THROW(ParticipantConversion::Convert(std::make_shared<iigoogleplay::Invitation>(iigoogleplay::InvType::RealTime, "i",
                                                                                      nullptr, 0, 0)),
               std::logic_error);
}

TEST_F(Adapters, TwoDevicesRaceInAPlayGamesRoom) {
  // Sharing one hub is what lets the two players meet in the same room.
  auto hub = std::make_shared<gp::ScriptedRoomHub>();
  gp::ScriptedPlayGames playA(hub, "A", "g_a"), playB(hub, "B", "g_b");
  auto screenA = std::make_shared<FakeScreen>(), screenB = std::make_shared<FakeScreen>();
  // The adapter gets the address of the player's room client, so the players are declared before
  // the devices and outlive them.
  auto [raceA, clientA] = Device<PlayGamesRaceManager, PlayGamesRoomClient>(screenA, &playA.RealTime());
  auto [raceB, clientB] = Device<PlayGamesRaceManager, PlayGamesRoomClient>(screenB, &playB.RealTime());

  // A asks one frame ahead of B, which makes A p_1 and the host in the checks below.
  raceA->CreateQuickGame();
  host.Frame();
  raceB->CreateQuickGame();
  ASSERT_TRUE(PumpUntil([&] { return raceA->State() == State::Playing && raceB->State() == State::Playing; }));
  // The race's own quick game passes the same 1, 1, 0 that other tests pass by hand.
  EXPECT_EQ(playA.calls.front().args, (std::vector<std::string>{"1", "1", "0"}));
  EXPECT_TRUE(raceA->IamHost());
  EXPECT_EQ(screenA->calls, (std::vector<std::string>{"init host 0", "start", "state ImReady p_2"}));
  EXPECT_EQ(screenB->calls.front(), "init client 1");

  // The room's records come back as the game's own.
  EXPECT_EQ(Ids(clientB->GetConnectedParticipants()), (std::vector<std::string>{"p_1", "p_2"}));
  EXPECT_EQ(clientB->GetSelf()->ParticipantId(), "p_2");
  EXPECT_EQ(clientB->GetParticipant("p_1")->Player()->userName(), "A");
  // The lookup goes by "A", the name in the session's participants, not by the room's id p_1.
  EXPECT_EQ(raceB->GetParticipantProfile("A")->id(), "g_a") << "the participant's player";

  // The first argument is the round and comes out as the first half of the recorded pair; the
  // others form the message: question 7, right, 2, 900 and 2.5 s.
  raceB->ReportMove(1, 7, true, 2, 900, host::TimeSpan::FromSeconds(2.5));
  ASSERT_TRUE(PumpUntil([&] { return !screenA->moves.empty(); }));
  EXPECT_EQ(screenA->moves[0].first, 1);
  EXPECT_EQ(screenA->moves[0].second, (MessageGameMove{7, true, 2, 900, host::TimeSpan::FromSeconds(2.5)}));

  // A Play Games participant that leaves reaches the race converted; a racer that drops ends it.
  static_cast<gp::RealTimeMultiplayerListener&>(*raceA).OnParticipantLeft(
      std::make_shared<gp::Participant>(gp::Participant{"B", "p_2", gp::ParticipantStatus::Left, nullptr, false}));
  playB.LeaveRoom();
  ASSERT_TRUE(PumpUntil([&] { return raceA->State() == State::Aborted; }));
  EXPECT_EQ(screenA->calls.back(), "game over DISCONNECTED");
}

TEST_F(Adapters, ThePlayGamesAdapterIgnoresTheCallersListenerAndCannotConvertInvitations) {
  auto hub = std::make_shared<gp::ScriptedRoomHub>();
  gp::ScriptedPlayGames playA(hub), playB(hub);
  auto screen = std::make_shared<FakeScreen>();
  auto [race, client] = Device<PlayGamesRaceManager, PlayGamesRoomClient>(screen, &playA.RealTime());
  relay_client_test::Recorder callers;
  client->CreateWithInvitationScreen(1, 3, 0, &callers);
  // B joins without a listener, since only A's side is watched here.
  playB.CreateQuickGame(1, 1, 0, nullptr);
  // Leaving SettingUp shows that the room's events reached the race manager, so the empty recorder
  // below means they went there instead.
  ASSERT_TRUE(PumpUntil([&] { return race->State() != State::SettingUp; }));
  EXPECT_TRUE(callers.events.empty()) << "the room speaks to the adapter's race manager only";
  EXPECT_TRUE(client->IsRoomConnected());

  EXPECT_THROW(client->GetInvitation(), std::logic_error);
  // GetInvitation throws to its caller, but a list that cannot be converted ends in a logged
  // error, and the callback is not called.
  playA.invitations.push_back(std::make_shared<gp::Invitation>());
  bool heard = false;
  client->GetAllInvitations([&](auto) { heard = true; });
  host.Frame();
  EXPECT_FALSE(heard);
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "invitations: not implemented"));
  playA.invitations.clear();
  // heard takes list.empty(), so it turns true only if the callback runs and the list is empty.
  client->GetAllInvitations([&](auto list) { heard = list.empty(); });
  host.Frame();
  EXPECT_TRUE(heard) << "an empty inbox converts";

  client->AcceptInvitation("inv-1", &callers);
  client->DeclineInvitation("inv-2");
  client->ShowWaitingRoomUI();
  // The loop below starts at end() - 3, which needs at least three recorded calls. Earlier calls
  // come from setting up the room and are left out.
  ASSERT_GE(playA.calls.size(), 3u);
  std::vector<std::string> names;
  for (auto it = playA.calls.end() - 3; it != playA.calls.end(); ++it)
    names.push_back(it->name + " " + (it->args.empty() ? "" : it->args[0]));
  EXPECT_EQ(names, (std::vector<std::string>{"AcceptInvitation inv-1", "DeclineInvitation inv-2", "ShowWaitingRoomUI "}));
}

TEST_F(Adapters, TwoDevicesRaceOverTheRelayThroughTheSocketAdapter) {
  relay::RelayConfig config;
  // Port 0 lets the system choose a free port, so the real number is read from the server after
  // Start.
  config.port = 0;
  relay::RelayServer server(config);
  server.Start();
  auto socketA = std::make_shared<vornix::multiplayer::SocketRoomClient>();
  auto socketB = std::make_shared<vornix::multiplayer::SocketRoomClient>();
  // The port has to be set before either side asks for a room.
  for (auto* s : {socketA.get(), socketB.get()}) s->relayPort = server.Port();
  auto screenA = std::make_shared<FakeScreen>(), screenB = std::make_shared<FakeScreen>();
  auto [raceA, clientA] =
      Device<SocketAdapterRaceManager, SocketRoomAdapter>(screenA, host::Ref<vornix::multiplayer::SocketRoomClient>(socketA));
  auto [raceB, clientB] =
      Device<SocketAdapterRaceManager, SocketRoomAdapter>(screenB, host::Ref<vornix::multiplayer::SocketRoomClient>(socketB));
  // These socket clients are made here and not added to the scene, so PumpUntil must update them
  // by hand.
  auto sockets = [&] {
    socketA->Update();
    socketB->Update();
  };

  relay_client_test::Recorder callers;
  // A enters through the adapter with a foreign listener, B through its race manager; A's race
  // must start all the same.
  clientA->CreateQuickGame(1, 1, 0, &callers);
  ASSERT_TRUE(PumpUntil([&] { return socketA->IsRoomConnected(); }, sockets));  // it joins first: it hosts
  raceB->CreateQuickGame();
  ASSERT_TRUE(PumpUntil([&] { return raceA->State() == State::Playing && raceB->State() == State::Playing; }, sockets));
  EXPECT_TRUE(callers.events.empty());
  EXPECT_TRUE(raceA->IamHost());
  // Over the relay a participant is known by its socket client's UID, where Play Games rooms use
  // ids such as p_2.
  EXPECT_EQ(screenA->calls, (std::vector<std::string>{"init host 0", "start", "state ImReady " + socketB->UID()}));
  // The socket client's own records, unchanged.
  EXPECT_EQ(clientA->GetConnectedParticipants(), socketA->GetConnectedParticipants());
  EXPECT_EQ(clientB->GetSelf(), socketB->GetSelf());

  // Here the host reports and the client hears it, the opposite direction to the Play Games test.
  raceA->ReportMove(0, 3, false, 1, 0, host::TimeSpan::FromSeconds(4));
  ASSERT_TRUE(PumpUntil([&] { return !screenB->moves.empty(); }, sockets));
  EXPECT_EQ(screenB->moves[0].first, 0);
  EXPECT_EQ(screenB->moves[0].second.question_id, 3);

  // Once the socket client is gone the adapter only logs.
  clientA->LeaveRoom();
  // The adapter was given a host::Ref and not a share of the ownership, so this reset ends the
  // client under it. The sockets lambda dereferences socketA and must not be run after this.
  socketA.reset();
  EXPECT_FALSE(clientA->IsRoomConnected());
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "the socket client is gone"));
}
