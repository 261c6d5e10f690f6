// SPDX-License-Identifier: MIT
#include "core/multiplayer/race_manager.h"

#include <gtest/gtest.h>

#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/message_game_start_param.h"
#include "core/net/quiz_server.h"
#include "host/base/frame_clock.h"
#include "servers/relay/relay_server.h"
#include "tests/core/multiplayer/race_fakes.h"
#include "tests/core/ui/ui_fixture.h"
#include "tests/support/local_http_server.h"

using namespace race_test;
using vornix::DependencyService;
using vornix::QuizServer;
using State = RaceManager::RaceState;

namespace {

// Ids are twelve characters, and their first ten form the name: kSession lists this racer as
// "aaaaaaaaaa", and GetParticipantProfile looks it up under that name.
const std::string kA = "aaaaaaaaaa01";  // the first racer: the host
const std::string kB = "bbbbbbbbbb02";

// Two questions carried in the opposite order of play.
const char* kSession =
    R"({"id":42,"hostname":"aaaaaaaaaa","participants":["aaaaaaaaaa","bbbbbbbbbb"],"questions_ids":[7,3],)"
    R"("questions":[{"id":3,"title":"Столица Франции?","body":"Париж\nЛион"},{"id":7,"title":"2+2?","body":"4\n5"}]})";

// The second argument, here 11, is the number that tells the kinds of message apart: a signal is
// 11, a move 12, a session announcement 13.
Bytes Signal(GameStateKey key, int value) {
  return SocketMessages::ObjectToByteArray(MessageGameState{static_cast<std::int32_t>(key), value}, 11);
}
// Everything but the question is fixed, so a test can compare a message that was sent or received
// with Move(7) byte for byte.
Bytes Move(int question) {
  return SocketMessages::ObjectToByteArray(MessageGameMove{question, true, 2, 900, host::TimeSpan::FromSeconds(2.5)}, 12);
}
// The two leading 2s have to match what the host itself broadcasts, because the start test
// compares its first message with Announcement(42).
Bytes Announcement(int session) { return SocketMessages::ObjectToByteArray(MessageGameStartParam{2, 2, session}, 13); }

// One device of a race: its room client, its game screen and its race manager, over a shared
// scene with a game manager, toasts and a backend.
struct Device {
  // Stays null until MakeDevice creates it, since the fake needs the room's ids and this device's
  // own id.
  std::shared_ptr<FakeRoomClient> client;
  std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
  std::shared_ptr<RaceManager> race;
};

// RaceManager's events and DebugToasts are static and the service registry is global, so the
// fixture puts its handlers and settings in place in SetUp and takes them back in TearDown.
// Devices of one test share the quiz client, the backend, the social platform and both recorders
// below.
class RaceManagerTest : public ui_test::UiScene {
 protected:
  fixtures::LocalHttpServer backend;
  std::shared_ptr<QuizServer> quiz = std::make_shared<QuizServer>();
  std::shared_ptr<FakeSocial> social = std::make_shared<FakeSocial>();
  std::vector<std::string> toastsShown;
  // Counts over all devices of a test, because OnRaceSetupFailed is one static event for every
  // manager.
  int setupFailures = 0;
  host::Event<>::Token failureToken = 0;
  bool debugToasts = RaceManager::DebugToasts;

  void SetUp() override {
    RaceManager::DebugToasts = false;  // only the toasts every build shows
    UiScene::SetUp();
    Start();
    quiz->BackendUrl = backend.Url();
    // Creating and fetching a session give the same answer, so host and guest end up with session
    // 42 and the same questions. A test that needs a failing backend replaces these responses.
    backend.Respond(std::string(QuizServer::kAddGameSession), {200, kSession});
    backend.Respond(std::string(QuizServer::kGetGameSession), {200, kSession});
    toasts->OnShowToast += [this](vornix::Toast* item) { toastsShown.push_back(item->Text); };
    // The += runs first and yields the token, which is then stored for TearDown.
    failureToken = RaceManager::OnRaceSetupFailed += [this] { setupFailures++; };
  }
  void TearDown() override {
    // The handler captures this fixture, while the static event outlives it; left in place, it
    // would be called on a destroyed object in a later test.
    RaceManager::OnRaceSetupFailed -= failureToken;
    RaceManager::DebugToasts = debugToasts;
    UiScene::TearDown();
  }

  // The registry as start-up leaves it, with this device's room client; the player reads the
  // race's texts in the manager's toasts.
  std::shared_ptr<RaceManager> MakeRace(std::shared_ptr<iigoogleplay::RoomClient> client,
                                        std::shared_ptr<FakeScreen> screen) {
    // Each call rebuilds the global registry around one client, so the device made last is the one
    // registered. Devices made earlier are still used afterwards, and each must go on with its own
    // client.
    DependencyService::Cleanup();
    manager->RegisterAsGameManager();
    DependencyService::Register<QuizServer>(quiz);
    DependencyService::Register<host::ISocialPlatform>(social);
    DependencyService::Register<iigoogleplay::RoomClient>(client);
    // The callback holds a Ref rather than the plain pointer and tests it on each call, so a text
    // that comes when the toast manager is gone is skipped.
    host::Ref<vornix::ToastManager> shown(toasts);
    return std::make_shared<RaceManager>(screen, [shown](const std::string& text) {
      if (auto* t = shown.get()) t->Show(text);
    });
  }
  // The order of room matters: its first id hosts. The default therefore makes kA the host and kB
  // the guest, whichever of them selfId names.
  Device MakeDevice(const std::string& selfId, std::vector<std::string> room = {kA, kB}) {
    Device d;
    d.client = std::make_shared<FakeRoomClient>(room, selfId);
    // The client has to exist by now, because MakeRace registers it before it constructs the
    // manager.
    d.race = MakeRace(d.client, d.screen);
    return d;
  }

  // Gives up after 2000 frames, at least four seconds of sleeping. done runs once more for the
  // return value after it has held, so a condition must bear being called again.
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); i++) {
      host.Frame();
      // Frames alone pass too quickly; the pause gives the backend and socket threads real time to
      // answer.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

}  // namespace

TEST_F(RaceManagerTest, TheFirstRacerHostsOnEveryDevice) {
  Device a = MakeDevice(kA);
  // No message passes between the two devices here: each has to name the same host from the same
  // participant list.
  Device b = MakeDevice(kB);
  for (Device* d : {&a, &b}) {
    d->race->OnRoomConnected(true);
    EXPECT_EQ(d->race->HostId(), kA);
    EXPECT_EQ(d->race->State(), State::SyncQuestions);
    EXPECT_TRUE(d->screen->isMultiplayer);
  }
  EXPECT_TRUE(a.race->IamHost());
  EXPECT_FALSE(b.race->IamHost());
  EXPECT_EQ(a.race->GetMyParticipantNumber(), 0);
  EXPECT_EQ(b.race->GetMyParticipantNumber(), 1);
  // The lookup takes the ten-character name and returns the profile with the full id; an unknown
  // name gives null, as the last lookup shows.
  EXPECT_EQ(b.race->GetParticipantProfile("aaaaaaaaaa")->id(), kA);
  EXPECT_EQ(b.race->GetMyParticipantProfile()->id(), kB);
  EXPECT_EQ(b.race->GetParticipantProfile("nobody"), nullptr);
  // The host's session call ends before the test does.
  EXPECT_TRUE(PumpUntil([&] { return !a.client->sent.empty(); }));
}

TEST_F(RaceManagerTest, AsksForARoomOnlyForASignedInPlayer) {
  Device d = MakeDevice(kA);
  social->user.signedIn = false;
  d.race->CreateQuickGame();
  EXPECT_TRUE(d.client->requests.empty());
  EXPECT_FALSE(d.race->PlayerUsername().has_value());
  // The same manager now gets through, so the sign-in has to be looked at on each request and not
  // once at construction.
  social->user.signedIn = true;
  d.race->CreateQuickGame();
  d.race->CreateWithInvitationScreen();
  EXPECT_EQ(d.client->requests, (std::vector<std::string>{"quick 1,1,0", "invite 1,3,0"}));
  EXPECT_EQ(d.race->PlayerUsername(), "local user");
}

TEST_F(RaceManagerTest, SetupProgressAddsTheWaitingUpToACap) {
  struct Case {
    float reported;
    double waited;
    float shown;
  } cases[] = {{14, 10, 24}, {14, 60, 44}, {80, 60, 99}, {0, 0, 0}};
  for (auto& c : cases) {
    Device d = MakeDevice(kA);
    d.race->OnRoomSetupProgress(c.reported);
    // The main clock is moved by hand and runs on from case to case, so the wait has to be
    // measured from the progress report and not from the clock's zero.
    host::FrameClock::Main().Advance(c.waited);
    EXPECT_FLOAT_EQ(d.race->RoomSetupProgress(), c.shown) << c.reported << " after " << c.waited << " s";
  }
}

TEST_F(RaceManagerTest, MovesAndSignalsAreTakenOnlyFromThoseAllowedToSendThem) {
  // The device under test is the guest kB. In the case of the racer who does not host, the sender
  // is therefore this device's own id.
  Device b = MakeDevice(kB, {kA, kB});
  b.race->OnRoomConnected(true);
  struct Case {
    const char* what;
    std::string sender;
    Bytes message;
    std::vector<std::string> screenCalls;  // what reaches the screen
  } cases[] = {
      {"a racer's move", kA, Move(7), {"move 0 " + kA}},
      {"a stranger's move", "zzzzzzzzzz99", Move(7), {}},
      {"a wait report from a racer", kA, Signal(GameStateKey::ReportSetAnswersAndWait, 0),
       {"state ReportSetAnswersAndWait " + kA}},
      {"a wait report from a stranger", "zzzzzzzzzz99", Signal(GameStateKey::ReportSetAnswersAndWait, 0), {}},
      {"the signal to continue from a racer who does not host", kB, Signal(GameStateKey::ContinueGameAfterWait, 0), {}},
      {"the signal to continue from the host", kA, Signal(GameStateKey::ContinueGameAfterWait, 0),
       {"state ContinueGameAfterWait " + kA}},
      {"a start from a stranger", "zzzzzzzzzz99", Signal(GameStateKey::GameStart, 1), {}},
      {"a key nobody reacts to", kA, Signal(GameStateKey::GameEnd, 0), {"state GameEnd " + kA}},
      {"a session announcement from a stranger", "zzzzzzzzzz99", Announcement(42), {}},
      {"bytes that are no message", kA, Bytes{12, 1, 2, 3}, {}},
      {"an empty message", kA, Bytes{}, {}},
      {"an unknown command", kA, Bytes{99, 0}, {}},
  };
  for (auto& c : cases) {
    // Only the call list is cleared; moves keeps what arrived, which is why the first case's move
    // can still be read after the loop.
    b.screen->calls.clear();
    b.race->OnRealTimeMessageReceived(true, c.sender, c.message);
    EXPECT_EQ(b.screen->calls, c.screenCalls) << c.what;
  }
  // A tick is 100 ns, so 2.5 s is 25,000,000 ticks; the answer time has survived the trip through
  // the bytes.
  EXPECT_EQ(b.screen->moves.at(0).second.setAnswerTime.Ticks(), 25'000'000);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "a move from zzzzzzzzzz99, who is not racing: dropped"));
  // Nothing was fetched for the stranger's announcement.
  host.Frames(5);
  EXPECT_TRUE(backend.Seen().empty());
}

TEST_F(RaceManagerTest, TheScreenMayBroadcastOnlyItsOwnSignals) {
  Device b = MakeDevice(kB);
  b.race->OnRoomConnected(true);
  // ContinueGameAfterWait is 43 and goes out, while ImReady is 23, below the limit of 30, and is
  // refused. This device does not host, yet may send the signal to continue: the check on the host
  // is made by the receiver.
  b.race->ReportState(1, GameStateKey::ContinueGameAfterWait, 0);
  b.race->ReportState(1, GameStateKey::ImReady, 0);
  EXPECT_EQ(b.client->SentStates(), (std::vector<std::string>{"43=0"}));
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "EMessageGameState less than 30 now allowed for player initiative broadcast"));

  // The first argument, the racer's number, is not part of the message; receivers work it out from
  // the sender's id.
  b.race->ReportMove(1, 7, true, 2, 900, host::TimeSpan::FromSeconds(2.5));
  // Two messages, the signal and the move: the refused ImReady left nothing behind.
  ASSERT_EQ(b.client->sent.size(), 2u);
  EXPECT_EQ(b.client->sent[1], Move(7));
}

TEST_F(RaceManagerTest, AFailedRoomLeavesOnceAndSaysSo) {
  Device d = MakeDevice(kA);
  // A list and not a flag, so that a second event would show as well.
  std::vector<bool> heard;
  auto token = RaceManager::OnRoomReady += [&](bool ok) { heard.push_back(ok); };
  d.race->OnRoomConnected(false);
  // The handler refers to the local list, so it has to be gone from the static event before the
  // test returns.
  RaceManager::OnRoomReady -= token;
  EXPECT_EQ(d.race->State(), State::Aborted);
  EXPECT_EQ(d.client->leaves, 1);
  EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST_F(RaceManagerTest, BothDevicesGetTheSameSessionAndStartTogether) {
  Device a = MakeDevice(kA);
  Device b = MakeDevice(kB);
  a.race->OnRoomConnected(true);
  b.race->OnRoomConnected(true);
  // The host's first message is the announcement, which it can send only once the backend has
  // given it a session id.
  ASSERT_TRUE(PumpUntil([&] { return !a.client->sent.empty(); }));
  auto seen = backend.Seen();
  // Both devices are in the room, but only the host asks for a new session; the guest waits for
  // its number.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, QuizServer::kAddGameSession);
  EXPECT_EQ(seen[0].body, R"({"hostname":"aaaaaaaaaa","participants":["aaaaaaaaaa","bbbbbbbbbb"],"variant":1})");
  EXPECT_EQ(a.screen->calls, (std::vector<std::string>{"init host 0"}));
  EXPECT_EQ(a.client->sent[0], Announcement(42));

  // The host's announcement reaches the other device, which fetches the same session.
  b.race->OnRealTimeMessageReceived(true, kA, a.client->sent[0]);
  ASSERT_TRUE(PumpUntil([&] { return !b.client->sent.empty(); }));
  seen = backend.Seen();
  ASSERT_EQ(seen.size(), 2u);
  // The guest asks with its own name and the announced id, 42, and so does not create a second
  // session.
  EXPECT_EQ(seen[1].body, R"({"username":"bbbbbbbbbb","id":42})");
  EXPECT_EQ(b.screen->calls, (std::vector<std::string>{"init client 1"}));
  // The session carries question 3 before question 7; the order of play comes from questions_ids,
  // so 7 is first.
  EXPECT_EQ(b.screen->session->questions_ids, (std::vector<std::int32_t>{7, 3}));
  // 23 is ImReady: the guest reports ready only after it has the session and its screen is set up.
  EXPECT_EQ(b.client->SentStates(), (std::vector<std::string>{"23=0"}));

  // The fake clients only record what is sent, so the test carries each message to the other
  // device by hand.
  a.race->OnRealTimeMessageReceived(true, kB, b.client->sent[0]);
  // SentStates lists signals only. The announcement is sent[0] and is left out here, and the start
  // signal, 21 with value 1, is sent[1], which the guest receives next.
  EXPECT_EQ(a.client->SentStates(), (std::vector<std::string>{"21=1"}));
  EXPECT_EQ(a.race->State(), State::Playing);
  b.race->OnRealTimeMessageReceived(true, kA, a.client->sent[1]);
  EXPECT_EQ(b.race->State(), State::Playing);
  // The manager acts on a signal before it passes it on: on both devices "start" comes ahead of
  // the state call that caused it.
  EXPECT_EQ(a.screen->calls.back(), "state ImReady " + kB);
  EXPECT_EQ(b.screen->calls, (std::vector<std::string>{"init client 1", "start", "state GameStart " + kA}));
  // A second ready report does not start the host's game again.
  a.race->OnRealTimeMessageReceived(true, kB, b.client->sent[0]);
  EXPECT_EQ(std::count(a.screen->calls.begin(), a.screen->calls.end(), "start"), 1);

  // The game ends: the race is Finished and stays so when the room is left.
  a.screen->gameOver();
  EXPECT_EQ(a.race->State(), State::Finished);
  a.race->OnLeftRoom();
  EXPECT_EQ(a.race->State(), State::Finished);
  EXPECT_EQ(setupFailures, 0);
}

TEST_F(RaceManagerTest, AVanishedRacerEndsTheRaceDisconnected) {
  Device b = MakeDevice(kB);
  b.race->OnRoomConnected(true);
  // The host's start signal alone takes the guest to Playing, so this test needs no session and no
  // backend.
  b.race->OnRealTimeMessageReceived(true, kA, Signal(GameStateKey::GameStart, 1));
  ASSERT_EQ(b.race->State(), State::Playing);
  std::vector<std::vector<std::string>> heard;
  auto token = RaceManager::OnPeersLeft += [&](std::vector<std::string> ids) { heard.push_back(ids); };
  // The racer is taken out of the client's list before the manager is told, so the manager finds
  // the room already without it.
  b.client->participants.erase(b.client->participants.begin());
  b.race->OnPeersDisconnected({kA});
  RaceManager::OnPeersLeft -= token;
  EXPECT_EQ(b.race->State(), State::Aborted);
  EXPECT_EQ(b.screen->calls.back(), "game over DISCONNECTED");
  EXPECT_EQ(heard, (std::vector<std::vector<std::string>>{{kA}}));
}

TEST_F(RaceManagerTest, WhenTheSessionCannotBeMadeBothPlayersLeaveWithAToast) {
  backend.Respond(std::string(QuizServer::kAddGameSession), {500, ""});
  backend.Respond(std::string(QuizServer::kGetGameSession), {500, ""});
  Device a = MakeDevice(kA);
  a.race->OnRoomConnected(true);
  // The counter runs on through the three devices of this test, hence 1, 2 and 3.
  ASSERT_TRUE(PumpUntil([&] { return setupFailures == 1; }));
  EXPECT_EQ(a.race->State(), State::Aborted);
  EXPECT_EQ(a.client->leaves, 1);
  // No session, so no announcement goes out; the guest below is handed one directly to make it try
  // its own fetch.
  EXPECT_TRUE(a.client->sent.empty());
  EXPECT_TRUE(a.screen->calls.empty());

  Device b = MakeDevice(kB);
  b.race->OnRoomConnected(true);
  b.race->OnRealTimeMessageReceived(true, kA, Announcement(42));
  ASSERT_TRUE(PumpUntil([&] { return setupFailures == 2; }));
  EXPECT_EQ(b.client->leaves, 1);
  EXPECT_TRUE(b.client->sent.empty()) << "no ready report";

  // The other player leaving before the start ends the wait the same way.
  Device c = MakeDevice(kB);
  c.race->OnRoomConnected(true);
  c.client->participants.erase(c.client->participants.begin());
  c.race->OnPeersDisconnected({kA});
  // No frames are run here: the wait ends inside OnPeersDisconnected itself.
  EXPECT_EQ(setupFailures, 3);
  EXPECT_EQ(c.client->leaves, 1);

  // One toast for each failed device: the host and the guest are told that the server does not
  // answer, the third that the opponent left.
  EXPECT_EQ(toastsShown, (std::vector<std::string>{"Не удалось начать игру: сервер не отвечает. Попробуйте ещё раз",
                                                   "Не удалось начать игру: сервер не отвечает. Попробуйте ещё раз",
                                                   "Соперник покинул игру"}));
}

// Two devices, each with its socket client, race through the real relay and a local backend.
TEST_F(RaceManagerTest, TwoDevicesRaceOverTheRelay) {
  relay::RelayConfig config;
  // Port 0 lets the system choose a free port; the clients take the real one from server.Port()
  // after the start.
  config.port = 0;
  relay::RelayServer server(config);
  server.Start();
  struct Racer {
    std::shared_ptr<SocketRoomClient> client = std::make_shared<SocketRoomClient>();
    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
    std::shared_ptr<RaceManager> race;
  } first, second;
  for (Racer* r : {&first, &second}) {
    r->client->relayPort = server.Port();
    r->race = MakeRace(r->client, r->screen);
  }
  // Both clients have to be updated in every round, since received records reach the managers only
  // through Update.
  auto frames = [&](const std::function<bool()>& done) {
    return PumpUntil([&] {
      first.client->Update();
      second.client->Update();
      return done();
    });
  };
  first.race->CreateQuickGame();
  ASSERT_TRUE(frames([&] { return first.client->IsRoomConnected(); }));  // it joins first: it hosts
  // The second request waits until the first client is in the room; sent together, either could
  // come first and host.
  second.race->CreateQuickGame();
  // Playing on both sides means that the whole exchange went through the relay: session,
  // announcement, ready report and start signal.
  ASSERT_TRUE(frames([&] { return first.race->State() == State::Playing && second.race->State() == State::Playing; }));
  EXPECT_TRUE(first.race->IamHost());
  EXPECT_FALSE(second.race->IamHost());
  EXPECT_EQ(first.screen->calls, (std::vector<std::string>{"init host 0", "start", "state ImReady " + second.client->UID()}));
  EXPECT_EQ(second.screen->calls.front(), "init client 1");
  EXPECT_EQ(first.screen->session->questions_ids, second.screen->session->questions_ids);

  // Each sees the other's answers; the host's signal to continue reaches the other screen.
  first.race->ReportMove(0, 7, true, 0x26, 0x2526, host::TimeSpan::FromSeconds(2.5));
  second.race->ReportMove(1, 7, false, 0x25, 0, host::TimeSpan(0x26262626));
  second.race->ReportState(1, GameStateKey::ReportSetAnswersAndWait, 0);
  // Five calls on the first screen: the three from the start, then the second racer's move and its
  // wait report.
  ASSERT_TRUE(frames([&] { return !first.screen->moves.empty() && !second.screen->moves.empty() && first.screen->calls.size() >= 5; }));
  // The number beside a move is the sender's place in the room: 0 for the host, 1 for the guest.
  EXPECT_EQ(second.screen->moves[0].first, 0);
  EXPECT_EQ(second.screen->moves[0].second, (MessageGameMove{7, true, 0x26, 0x2526, host::TimeSpan::FromSeconds(2.5)}));
  EXPECT_EQ(first.screen->moves[0].first, 1);
  EXPECT_EQ(first.screen->moves[0].second.setAnswerTime.Ticks(), 0x26262626);
  EXPECT_EQ(first.screen->calls.back(), "state ReportSetAnswersAndWait " + second.client->UID());
  first.race->ReportState(0, GameStateKey::ContinueGameAfterWait, 0);
  ASSERT_TRUE(frames([&] { return second.screen->calls.back() == "state ContinueGameAfterWait " + first.client->UID(); }));

  // The host vanishes: the other game ends DISCONNECTED.
  first.client->LeaveRoom();
  ASSERT_TRUE(frames([&] { return second.race->State() == State::Aborted; }));
  EXPECT_EQ(second.screen->calls.back(), "game over DISCONNECTED");
  second.client->LeaveRoom();
}
