// SPDX-License-Identifier: MIT
// Play Games as the platform offers it: the desktop's offline client, the scripted stand-in with
// its in-process rooms, and the social platform over either.
#include <gtest/gtest.h>

#include "host/base/log.h"
#include "host/scene/main_thread.h"
#include "platform/play_games/desktop_play_games.h"
#include "platform/play_games/play_games_platform.h"
#include "platform/play_games/scripted_play_games.h"

using namespace platform::play_games;

namespace {

using Bytes = std::vector<std::uint8_t>;

// What a room told one device, in order.
struct Heard : RealTimeMultiplayerListener {
  // Every callback leaves a line in `events`, which fixes their order across kinds. Message
  // contents go to `messages` only; their line in `events` names just the sender and whether the
  // message was unreliable.
  std::vector<std::string> events;
  std::vector<std::pair<std::string, Bytes>> messages;
  static std::string Join(const std::vector<std::string>& ids) {
    std::string s;
    for (auto& id : ids) s += (s.empty() ? "" : ",") + id;
    return s;
  }
  void OnRoomSetupProgress(float percent) override { events.push_back("progress " + std::to_string(static_cast<int>(percent))); }
  void OnRoomConnected(bool success) override { events.push_back(success ? "connected" : "failed"); }
  void OnLeftRoom() override { events.push_back("left"); }
  void OnParticipantLeft(std::shared_ptr<Participant> p) override { events.push_back("participant left " + p->participantId); }
  void OnPeersConnected(const std::vector<std::string>& ids) override { events.push_back("peers+ " + Join(ids)); }
  void OnPeersDisconnected(const std::vector<std::string>& ids) override { events.push_back("peers- " + Join(ids)); }
  void OnRealTimeMessageReceived(bool reliable, const std::string& sender, std::span<const std::uint8_t> data) override {
    events.push_back(std::string("message ") + sender + (reliable ? "" : " unreliable"));
    // The span only views the sender's bytes, so they are copied here to be compared after the
    // callback has returned.
    messages.emplace_back(sender, Bytes(data.begin(), data.end()));
  }
};

// The frame loop's posted work, as a frame would run it.
void Frame() { host::MainThread::RunPending(); }

std::vector<std::string> Ids(const ParticipantList& list) {
  std::vector<std::string> ids;
  for (auto& p : list) ids.push_back(p->participantId);
  return ids;
}

class PlayGamesPlatformTest : public ::testing::Test {
 protected:
  host::LogCapture log;
  // Binds the main-thread queue to the thread running the test, the one on which Frame() then runs
  // the posted work.
  void SetUp() override { host::MainThread::BindToCurrentThread(); }
  void TearDown() override {
    // Runs whatever is still posted so that it doesn't spill into the next test's first frame. The
    // client and the active social platform are process-wide, so both are cleared as well.
    Frame();
    PlayGamesPlatform::SetClient(nullptr);
    host::Social::SetActive(nullptr);
  }
};

}  // namespace

TEST_F(PlayGamesPlatformTest, TheDesktopStartsButNobodySignsInScoresOrMeets) {
  DesktopPlayGames desktop;
  desktop.Initialize({true});
  EXPECT_TRUE(log.Contains(host::LogLevel::Info, "not on this desktop"));
  std::vector<std::string> got;
  // Both callbacks write to one list, so the check after Frame() covers their order as well as
  // their answers.
  desktop.Authenticate(true, [&](bool ok) { got.push_back(ok ? "signed in" : "not signed in"); });
  desktop.ReportScore(3200, "board", [&](bool ok) { got.push_back(ok ? "reported" : "not reported"); });
  EXPECT_TRUE(got.empty()) << "answers arrive on a later frame";
  Frame();
  EXPECT_EQ(got, (std::vector<std::string>{"not signed in", "not reported"}));
  EXPECT_FALSE(desktop.IsAuthenticated());
  EXPECT_EQ(desktop.LocalPlayer(), nullptr);

  Heard heard;
  // A room that can't be had is reported through the listener, as OnRoomConnected(false), and not
  // by an exception or a return value.
  desktop.CreateQuickGame(1, 1, 0, &heard);
  Frame();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"failed"}));
  EXPECT_TRUE(desktop.GetConnectedParticipants().empty());

  desktop.ShowAllLeaderboardsUI();
  desktop.ShowAchievementsUI();
  EXPECT_TRUE(log.Contains(host::LogLevel::Info, "the leaderboards live on the phone"));
  EXPECT_TRUE(log.Contains(host::LogLevel::Info, "the achievements live on the phone"));
}

TEST_F(PlayGamesPlatformTest, TheSocialPlatformIsSignedInOnceTheClientSaysSo) {
  auto scripted = std::make_shared<ScriptedPlayGames>(std::make_shared<ScriptedRoomHub>(), "Анна", "g_anna");
  // The client is set before InitializeInstance, so the initialisation and all later calls reach
  // the scripted one, as the list of calls at the end shows.
  PlayGamesPlatform::SetClient(scripted);
  PlayGamesPlatform::DebugLogEnabled = true;
  PlayGamesPlatform::InitializeInstance({true});
  PlayGamesPlatform::Activate();
  EXPECT_EQ(host::Social::Active(), &PlayGamesPlatform::Instance());
  host::ILocalUser& user = host::Social::Active()->localUser();
  // Before signing in, the user's name is empty even though the scripted client already knows it.
  EXPECT_FALSE(user.authenticated());
  EXPECT_EQ(user.userName(), "");

  std::string signedInAs;
  // On success the second argument is the player's id, "g_anna", not the display name.
  user.Authenticate([&](bool ok, std::string id) { signedInAs = ok ? id : "failed"; });
  Frame();
  EXPECT_EQ(signedInAs, "g_anna");
  EXPECT_TRUE(user.authenticated());
  EXPECT_EQ(user.userName(), "Анна");
  EXPECT_EQ(user.state(), host::UserState::Online);

  // A score may be reported without a callback.
  host::Social::Active()->ReportScore(3200, "races", nullptr);
  host::Social::Active()->ShowLeaderboardUI();
  host::Social::Active()->ShowAchievementsUI();
  // Pins the order and the repeats: the debug setting reaches the client twice before
  // Authenticate, and the general ShowLeaderboardUI arrives as ShowAllLeaderboardsUI.
  EXPECT_EQ(scripted->CallNames(), (std::vector<std::string>{"Initialize", "SetDebugLogging", "SetDebugLogging", "Authenticate",
                                                             "ReportScore", "ShowAllLeaderboardsUI", "ShowAchievementsUI"}));
  ASSERT_EQ(scripted->reportedScores.size(), 1u);
  EXPECT_EQ(scripted->reportedScores[0].score, 3200);
  // This is the `true` given to InitializeInstance above, passed on to the client in its
  // configuration.
  EXPECT_TRUE(scripted->configuration->enableSavedGames);
  EXPECT_TRUE(scripted->debugLogging);
  // The flag is static and TearDown doesn't reset it, so it would stay on for later tests.
  PlayGamesPlatform::DebugLogEnabled = false;
}

TEST_F(PlayGamesPlatformTest, ScriptedDevicesMeetInOneRoomAndHearOnlyEachOther) {
  auto hub = std::make_shared<ScriptedRoomHub>();
  // All three share one hub, which is what lets them meet; the hub hands out the participant ids
  // in the order of joining.
  ScriptedPlayGames a(hub, "A", "g_a"), b(hub, "B", "g_b"), c(hub, "C", "g_c");
  Heard ha, hb, hc;
  // Asking for one opponent at least and at most makes a room of two, so a alone stays at
  // "progress 20".
  a.CreateQuickGame(1, 1, 0, &ha);
  Frame();
  EXPECT_EQ(ha.events, (std::vector<std::string>{"progress 20"}));
  EXPECT_FALSE(a.IsRoomConnected());
  b.CreateQuickGame(1, 1, 0, &hb);
  c.CreateQuickGame(1, 1, 0, &hc);  // the room is full: c waits for the next one
  Frame();
  // The order matters to a listener: full progress, then the peers, then "connected". Each side is
  // told only of the other, never of itself.
  EXPECT_EQ(ha.events, (std::vector<std::string>{"progress 20", "progress 100", "peers+ p_2", "connected"}));
  EXPECT_EQ(hb.events, (std::vector<std::string>{"progress 20", "progress 100", "peers+ p_1", "connected"}));
  EXPECT_EQ(hc.events, (std::vector<std::string>{"progress 20"}));
  // Unlike the peers in the events, this list includes the device that asks.
  EXPECT_EQ(Ids(a.GetConnectedParticipants()), (std::vector<std::string>{"p_1", "p_2"}));
  EXPECT_EQ(Ids(b.GetConnectedParticipants()), Ids(a.GetConnectedParticipants()));
  EXPECT_EQ(b.GetSelf()->participantId, "p_2");
  EXPECT_EQ(a.GetParticipant("p_2")->player->userName(), "B");
  EXPECT_EQ(a.GetParticipant("p_3"), nullptr);

  Bytes move{12, 0x26, 0x25, 0};
  a.SendMessageToAll(true, move);
  // Sends 2 bytes from offset 1, so only 0x26 and 0x25 of the four arrive.
  b.SendMessage(false, "p_1", move, 1, 2);
  // Offset 3 plus length 9 ends at 12, beyond the 4 bytes. The call logs an error and does not
  // throw.
  a.SendMessageToAll(true, move, 3, 9);  // past the end: nothing goes
  Frame();
  // Holds one message only: the one out of range never came. The comparison for a below also shows
  // that a sender doesn't hear its own broadcast.
  EXPECT_EQ(hb.messages, (std::vector<std::pair<std::string, Bytes>>{{"p_1", move}}));
  EXPECT_EQ(ha.messages, (std::vector<std::pair<std::string, Bytes>>{{"p_2", Bytes{0x26, 0x25}}}));
  EXPECT_EQ(ha.events.back(), "message p_2 unreliable");
  EXPECT_TRUE(hc.messages.empty());
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "lie outside the 4 bytes given"));

  // The one who leaves hears "left", while the other hears that its peer has gone and stays in the
  // room alone.
  b.LeaveRoom();
  Frame();
  EXPECT_EQ(hb.events.back(), "left");
  EXPECT_EQ(ha.events.back(), "peers- p_2");
  EXPECT_EQ(Ids(a.GetConnectedParticipants()), (std::vector<std::string>{"p_1"}));
}

TEST_F(PlayGamesPlatformTest, ScriptedRoomsCanFailAndSeatsCanGiveUp) {
  auto hub = std::make_shared<ScriptedRoomHub>();
  ScriptedPlayGames a(hub), b(hub), c(hub);
  Heard ha, hb, hc;
  // Set before a asks for its room. The failure is a's alone, and b and c can still share a room
  // on the same hub.
  a.roomFails = true;
  a.CreateQuickGame(1, 1, 0, &ha);
  // b wants two or three others, so with c there are two devices where at least three are needed,
  // and the room stays open.
  b.CreateWithInvitationScreen(2, 3, 0, &hb);
  c.AcceptFromInbox(&hc);
  Frame();
  EXPECT_EQ(ha.events, (std::vector<std::string>{"failed"}));
  EXPECT_FALSE(b.IsRoomConnected()) << "b asked for two others";
  // c gives up before the room is complete, so b hears "participant left" and not the "peers-" of
  // a connected room. c is p_2 because a, whose room failed, took no number.
  hub->LeaveBeforeComplete(c);
  Frame();
  EXPECT_EQ(hb.events.back(), "participant left p_2");

  b.invitations.push_back(std::make_shared<Invitation>());
  std::size_t invitations = 0;
  // The count is taken in the callback and checked only after Frame(), by which time the answer
  // has arrived.
  b.GetAllInvitations([&](std::vector<std::shared_ptr<Invitation>> list) { invitations = list.size(); });
  Frame();
  EXPECT_EQ(invitations, 1u);
}
