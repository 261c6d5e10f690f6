// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>

#include "core/multiplayer/device_local_user.h"
#include "core/multiplayer/google_play_services_serialization.h"
#include "core/multiplayer/invitation.h"
#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/participant.h"
#include "core/multiplayer/play_games_user_profile.h"
#include "core/multiplayer/varnel_play_games_platform.h"
#include "core/services/dependency_service.h"
#include "core/ui/game_manager_base.h"
#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/texture.h"

using namespace vornix::multiplayer;
using namespace vornix::multiplayer::iigoogleplay;

namespace {

// Checks the people in a multiplayer room and what surrounds them: how participants are compared,
// sorted and printed, how a player's picture is loaded, how an invitation gets its date, what the
// platform's local user reports, and how a record passes through the Google Play serialization.
// Seat makes a joined participant, with no player behind it unless one is given. The picture test
// replaces the avatar loader that all profiles share with one whose downloads end only when the
// test says so, which lets it choose the order of events.
std::shared_ptr<Participant> Seat(const std::string& id, const std::string& name = "n",
                                  std::shared_ptr<Player> player = nullptr) {
  return std::make_shared<Participant>(name, id, ParticipantStatus::Joined, std::move(player), true);
}

// Holds the same data under another type, to show that Equals also compares the type.
class DerivedSeat : public Participant {
 public:
  using Participant::Participant;
};

// Holds each download until the test finishes it.
struct ScriptedLoader {
  std::vector<std::string> urls;
  std::vector<std::function<void(std::shared_ptr<host::Sprite>, std::string)>> pending;
  // The loader is shared by all profiles and captures this object, so the destructor has to take
  // it out again before the object is gone.
  ScriptedLoader() {
    PlayGamesUserProfile::SetAvatarLoader([this](const std::string& url, auto done) {
      urls.push_back(url);
      pending.push_back(std::move(done));
    });
  }
  ~ScriptedLoader() { PlayGamesUserProfile::SetAvatarLoader(nullptr); }
};

}  // namespace

TEST(Participant, IdentityOrderAndText) {
  auto automatch = Seat("abc");
  // A participant without a player counts as an automatch.
  EXPECT_TRUE(automatch->IsAutomatch());
  EXPECT_EQ(automatch->ToString(), "[Participant: 'n' (id abc), status=Joined, player=NULL, connected=True]");
  auto withPlayer = Seat("p1", "Ann", std::make_shared<Player>("Ann", "p1", ""));
  EXPECT_FALSE(withPlayer->IsAutomatch());
  EXPECT_NE(withPlayer->ToString().find("player=[Player: 'Ann' (id p1)]"), std::string::npos);

  // Equality and hash follow the id alone; the names differ here.
  EXPECT_TRUE(Seat("same", "one")->Equals(Seat("same", "two").get()));
  EXPECT_EQ(Seat("same", "one")->GetHashCode(), Seat("same", "two")->GetHashCode());
  EXPECT_FALSE(Seat("same")->Equals(nullptr));
  DerivedSeat derived("n", "same", ParticipantStatus::Joined, nullptr, true);
  EXPECT_FALSE(Seat("same")->Equals(&derived));

  ParticipantList list = {Seat("b2"), Seat("B1"), Seat("a"), Seat("A"), Seat("10")};
  SortParticipants(list);
  std::vector<std::string> ids;
  for (auto& p : list) ids.push_back(p->ParticipantId());
  // Case is ignored at first, so B1 comes before b2, and breaks the tie between a and A, lower
  // case first. Sorting by character codes would put A and B1 before a.
  EXPECT_EQ(ids, (std::vector<std::string>{"10", "a", "A", "B1", "b2"}));
}

TEST(PlayGamesUserProfile, StartsOneDownloadAndFallsBackToABlankPicture) {
  host::LogCapture log;
  ScriptedLoader loader;
  Player noUrl("Ann", "p1", "");
  EXPECT_EQ(noUrl.image(), nullptr);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(loader.urls.empty());

  Player bob("Bob", "p2", "http://pics/bob.png");
  // Asking again while the download is pending starts no second one, so a caller may ask every
  // frame.
  for (int i = 0; i < 3; i++) EXPECT_EQ(bob.image(), nullptr);
  EXPECT_EQ(loader.urls.size(), 1u);
  EXPECT_EQ(log.Count(host::LogLevel::Info), 1u);
  EXPECT_TRUE(log.Contains("Starting to load image: http://pics/bob.png"));
  auto picture = host::Sprite::Create(std::make_shared<host::Texture>(2, 2));
  // Downloads are finished by index in the order they were started: 0 is Bob's, 1 is Eve's, 2 is
  // the one for Cat's old URL.
  loader.pending[0](picture, "");
  EXPECT_EQ(bob.image(), picture);
  EXPECT_FALSE(bob.ImageLoading());

  Player eve("Eve", "p3", "http://pics/eve.png");
  eve.image();
  loader.pending[1](nullptr, "404");
  EXPECT_TRUE(log.Contains("Error downloading image: 404"));
  // A failed download gives the blank picture, not null, which stands for a picture still loading
  // or a missing URL.
  EXPECT_EQ(eve.image(), PlayGamesUserProfile::BlankPicture());

  // A new URL forgets the picture; a download for the old one that ends late is dropped.
  Player cat("Cat", "p4", "http://pics/old.png");
  cat.image();
  cat.ResetIdentity("Cat", "p4", "http://pics/new.png");
  loader.pending[2](picture, "");
  // This call also starts the download for the new URL, which the next line looks for.
  EXPECT_EQ(cat.image(), nullptr);
  EXPECT_EQ(loader.urls.back(), "http://pics/new.png");

  EXPECT_TRUE(bob.Equals(&bob));
  // Profiles are equal by id, whatever the name, but a plain UserProfile with the same id is not
  // equal to a Player.
  EXPECT_TRUE(Player("Other name", "p2", "").Equals(&bob));
  host::UserProfile plain("Bob", "p2", true, host::UserState::Online);
  EXPECT_FALSE(bob.Equals(&plain));
  EXPECT_EQ(bob.ToString(), "[Player: 'Bob' (id p2)]");
}

TEST(Invitation, CreationTimeCountsFromTheUnixEpoch) {
  Invitation at0(InvType::RealTime, "inv", Seat("host"), 0, 0);
  EXPECT_EQ(at0.CreationTime(), host::DateTime(1970, 1, 1, 0, 0, 0, 0, host::DateTimeKind::Utc));
  EXPECT_EQ(at0.CreationTime().Kind(), host::DateTimeKind::Utc);
  // 86,400,000 ms are one day and 1500 ms more make it 00:00:01.500 on 2 January 1970.
  Invitation later(InvType::TurnBased, "inv2", Seat("host"), 3, 86'400'000 + 1500);
  EXPECT_EQ(later.CreationTime(), host::DateTime(1970, 1, 2, 0, 0, 1, 500, host::DateTimeKind::Utc));
  EXPECT_EQ(later.ToString().rfind("[Invitation: InvitationType=TurnBased, InvitationId=inv2, Inviter=[Participant:", 0), 0u);
}

TEST(VarnelPlayGamesPlatform, ItsLocalUserIsAlwaysSignedInUnderOneId) {
  host::headless::HeadlessHost hostApp;
  // Registered services outlive a test, so they are cleared before this one and again at its end.
  vornix::DependencyService::Cleanup();
  auto* manager = host::GameObject::Create("Manager")->AddComponent<vornix::GameManagerBase>();
  manager->deviceUniqueIdentifier = "device-7";
  manager->RegisterAsGameManager();
  manager->Initialize();

  VarnelPlayGamesPlatform platform;
  // The platform asks for its identity through this function, here the manager's number and device
  // id, from which the user name is joined.
  platform.identity = [manager] { return std::pair<int, std::string>{manager->randomInstanceNumber(), manager->deviceUniqueIdentifier}; };
  host::ILocalUser& user = platform.localUser();
  // The same user object has to come back each time, as callers keep the reference.
  EXPECT_EQ(&user, &platform.localUser());
  EXPECT_TRUE(user.authenticated());
  EXPECT_EQ(user.userName(), "device-7" + std::to_string(manager->randomInstanceNumber()));
  std::string id = user.id();
  EXPECT_TRUE(host::Guid::Parse(id).has_value());
  EXPECT_EQ(user.id(), id);
  EXPECT_EQ(user.state(), host::UserState::Online);
  EXPECT_TRUE(user.friends().empty());
  std::string authenticatedAs;
  // The callback runs before Authenticate returns, so the result can be checked on the next line.
  user.Authenticate([&](bool ok, std::string who) { authenticatedAs = ok ? who : ""; });
  EXPECT_EQ(authenticatedAs, id);

  EXPECT_THROW(platform.ShowLeaderboardUI(), std::logic_error);
  EXPECT_THROW(platform.ReportScore(1, "board", nullptr), std::logic_error);
  EXPECT_THROW(platform.Authenticate(user, std::function<void(bool)>()), std::logic_error);
  EXPECT_EQ(VarnelPlayGamesPlatform::Instance().get(), VarnelPlayGamesPlatform::Instance().get());
  vornix::DependencyService::Cleanup();
}

TEST(GooglePlayServicesSerialization, WritesTheBareStreamAndReadsItBack) {
  MessageGameMove move{4, true, 2, 900, host::TimeSpan::FromSeconds(2.5)};
  auto bytes = GooglePlayServicesSerialization::ObjectToByteArray(move);
  // The stream's first byte is its header's record type, which is 0.
  EXPECT_EQ(bytes[0], 0) << "no command byte";
  EXPECT_EQ(GooglePlayServicesSerialization::ByteArrayToObject<MessageGameMove>(bytes), move);
  EXPECT_FALSE(GooglePlayServicesSerialization::ObjectToByteArray(std::shared_ptr<MessageGameMove>()).has_value());
  // Twenty bytes hold the 17-byte header and only the beginning of the next record.
  EXPECT_THROW(GooglePlayServicesSerialization::ByteArrayToObject<MessageGameMove>(std::span(bytes).first(20)),
               vornix::formats::FormatError);
}
