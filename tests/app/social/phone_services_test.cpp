// SPDX-License-Identifier: MIT
// The phone's services in the game: Play Games sign-in at the end of start-up (offline on the
// desktop, scripted here), the activated room client and social platform, the social buttons,
// the store page, sharing, the page about the game, and the interface language.
#include <gtest/gtest.h>

#include "app/scene/names.h"
#include "core/multiplayer/socket_room_client.h"
#include "core/services/language.h"
#include "host/scene/draw_list.h"
#include "host/scene/pictures.h"
#include "platform/android/android_bridge.h"
#include "platform/apk/packaged_assets.h"
#include "platform/play_games/play_games_platform.h"
#include "platform/play_games/scripted_play_games.h"
#include "tests/app/scene/game_scene_fixture.h"

using app_test::GameSceneTest;
using platform::play_games::PlayGamesPlatform;
using platform::play_games::ScriptedPlayGames;
using vornix::DependencyService;
namespace names = brainory::names;

namespace {

// Runs the game's start-up with or without a scripted Play Games client and looks at what the
// player then sees: toasts, buttons, opened addresses, the clipboard and recorded Android calls.
// The client and the active social platform are static state, so the fixture clears them after
// each test. Settings and the scripted client have to be in place before Start().
class PhoneServices : public GameSceneTest {
 protected:
  std::shared_ptr<ScriptedPlayGames> playGames;

  void SetUp() override {
    GameSceneTest::SetUp();
    // Texts are shared by the whole process, so those loaded by an earlier test, perhaps in
    // another language, are dropped before this one builds its scene.
    vornix::Texts::Reset();
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    // Done after the base teardown, so the client is not taken away before the fixture has
    // finished with the game.
    PlayGamesPlatform::SetClient(nullptr);
    host::Social::SetActive(nullptr);
    vornix::Texts::Reset();
  }
  // Play Games as a phone would have it, with this player.
  void ScriptPlayGames(bool signsIn) {
    // The test keeps the same object the platform uses, so it can still change the flags before
    // Start() and read the recorded calls afterwards. Each script gets a room hub of its own.
    playGames = std::make_shared<ScriptedPlayGames>(std::make_shared<platform::play_games::ScriptedRoomHub>(), "Анна", "g_anna");
    playGames->signInSucceeds = signsIn;
    PlayGamesPlatform::SetClient(playGames);
  }
  void Start() {
    // An existing host is not dropped here: a test that starts a second time resets it first.
    Build();
    Load();
    // A few frames after loading give the sign-in's answer time to reach the toasts and the
    // buttons.
    host->Frames(3);
    Settle();
  }
};

}  // namespace

TEST_F(PhoneServices, OnTheDesktopNobodySignsInButRacesStillHaveTheirClientAndPlatform) {
  // Both are text settings; the port has to arrive at the client as the number 8123.
  settings.Set("relay_host", "10.1.2.3");
  settings.Set("relay_port", "8123");
  Start();
  EXPECT_TRUE(Toasted("gp success=False"));
  EXPECT_FALSE(host->IsShown(names::kLeaderboardsButton));
  EXPECT_FALSE(host->IsShown(names::kAchievementsButton));
  EXPECT_TRUE(host->IsShown(names::kAboutButton));
  EXPECT_EQ(scene.manager->GetMyUserProfile()->state(), host::UserState::Offline);

  auto client = DependencyService::GetInstance<vornix::multiplayer::iigoogleplay::RoomClient>();
  // The cast gives null if another kind of room client was registered, and the assertion then
  // stops the test before the pointer is used.
  auto* socket = dynamic_cast<vornix::multiplayer::SocketRoomClient*>(client.get());
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(socket->Owner(), scene.manager->Owner());
  EXPECT_EQ(socket->relayHost, "10.1.2.3");
  EXPECT_EQ(socket->relayPort, 8123);
  EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Select multiplayer client"));
  auto social = DependencyService::GetInstance<host::ISocialPlatform>();
  ASSERT_NE(social, nullptr);
  // Not the same as the profile checked above: that one stays offline while this platform's local
  // user counts as authenticated.
  EXPECT_TRUE(social->localUser().authenticated()) << "the race's own platform is always signed in";

  // Called directly, because the buttons are hidden while nobody is signed in and so could not be
  // clicked.
  scene.social->ShowLeaderboards();
  scene.social->ShowAchievements();
  EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Cannot show leaderboard: not authenticated"));
  EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Cannot show Achievements, not logged in"));
}

TEST_F(PhoneServices, ASignedInPlayerGetsThePlayGamesButtonsAndIsThePlayersProfile) {
  ScriptPlayGames(true);
  int authenticated = 0;
  // The steps of Start() are written out so that the handler can be attached when the manager
  // exists but loading has not begun; attached later, it could miss the event.
  Build();
  scene.manager->OnSignedIn += [&] { authenticated++; };
  Load();
  host->Frames(3);
  Settle();
  EXPECT_TRUE(Toasted("gp success=True"));
  // Exactly one: a repeated sign-in event would fail here as well as a missing one.
  EXPECT_EQ(authenticated, 1);
  EXPECT_TRUE(playGames->configuration && playGames->configuration->enableSavedGames);
  EXPECT_TRUE(playGames->debugLogging);
  EXPECT_EQ(playGames->popupGravity, platform::play_games::Gravity::Top);
  auto me = scene.manager->GetMyUserProfile();
  EXPECT_EQ(me->userName(), "Анна");
  EXPECT_EQ(me->id(), "g_anna");
  EXPECT_EQ(me->state(), host::UserState::Online);

  Click(names::kLeaderboardsButton);
  Click(names::kAchievementsButton);
  auto calls = playGames->CallNames();
  // Start-up makes calls of its own, so only the last two are compared, in the order of the
  // clicks.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"ShowAllLeaderboardsUI", "ShowAchievementsUI"}));
}

TEST_F(PhoneServices, AFailedSignInIsToldAndAPlayGamesThatDoesNotStartIsOnlyLogged) {
  ScriptPlayGames(false);
  Start();
  EXPECT_TRUE(Toasted("gp success=False"));
  EXPECT_FALSE(host->IsShown(names::kLeaderboardsButton));
  // The second case begins in the same test, so the first run's host and social platform have to
  // go before the new client is set.
  host.reset();
  host::Social::SetActive(nullptr);

  ScriptPlayGames(true);
  // Set before Start(), since the failure has to happen during start-up.
  playGames->initializeFails = true;
  Start();
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Play Games did not start"));
  EXPECT_FALSE(Toasted("gp success=True"));
  EXPECT_FALSE(Toasted("gp success=False"));
  // Initialize is the only call: after it fails, no sign-in is tried, so neither of the two toasts
  // appears.
  EXPECT_EQ(playGames->CallNames(), (std::vector<std::string>{"Initialize"}));
}

TEST_F(PhoneServices, TheAboutPageShowsTheVersionAndThePictureCredits) {
  Start();
  Click(names::kAboutButton);
  EXPECT_EQ(ActiveName(), names::kAbout);
  EXPECT_EQ(host->ShownText(names::kAboutVersion), std::optional<std::string>("Версия 0.1.0"));
  auto credits = host->ShownText(names::kAboutPictures).value_or("");
  // A search and not a comparison, because the credits may hold more text around this sentence.
  EXPECT_NE(credits.find("All emojis designed by OpenMoji (https://openmoji.org/) – the open-source emoji and icon project. "
                         "License: CC BY-SA 4.0."),
            std::string::npos);
  EXPECT_FALSE(host->IsShown(names::kAboutStore)) << "no store page is set";
  Click(names::kAboutBack);
  EXPECT_EQ(ActiveName(), names::kMainPage);
}

TEST_F(PhoneServices, TheStorePageAndTheSharedLinkFollowTheSettingsAndThePlatform) {
  Start();
  EXPECT_FALSE(host->IsShown(names::kShareAppButton)) << "nothing to share";
  // Without a store page the player gets a message and no address is opened.
  scene.social->OpenStorePage();
  EXPECT_TRUE(Toasted("Страница игры в магазине недоступна"));
  EXPECT_TRUE(host->OpenedUrls().empty());
  host.reset();

  // The setting is read by the new run, so the old host is dropped above and the setting is made
  // before Start().
  settings.Set("store_page_url", "https://example.org/brainory");
  Start();
  Click(names::kAboutButton);
  Click(names::kAboutStore);
  EXPECT_EQ(host->OpenedUrls(), (std::vector<std::string>{"https://example.org/brainory"}));
  Click(names::kAboutBack);
  Click(names::kShareAppButton);
  // On the desktop, sharing copies the title and the link, one to a line, as a single clipboard
  // entry.
  EXPECT_EQ(host->Clipboard(), (std::vector<std::string>{"Ссылка на приложение Brainory\nhttps://example.org/brainory"}));
  EXPECT_TRUE(Toasted("Текст скопирован"));
  host.reset();

  // Android's packs are not in an APK here, only the interface texts: the manager and its
  // buttons' component run.
  Configure(fixtures::AssetsDir(), true);
  platform::RegisterJarScheme();
  auto texts = fixtures::ReadText(fixtures::AssetsDir() / "I18n" / "ru");
  // Written before Build(), so the package is there when the Android configuration looks for its
  // interface texts.
  platform::WritePackage((dir / "base.apk").string(), {{"assets/I18n/ru", {texts.begin(), texts.end()}}});
  Build();
  // One frame and no Load(), since the content packs that loading needs are not in this package.
  host->Frame();
  // Clears what start-up did on the bridge, so the intents counted below come from the share
  // alone.
  platform::android::AndroidBridge::ClearCalls();
  scene.social->OpenStorePage();
  // Android gets a market address with the application's id, where the desktop opened a web page.
  EXPECT_EQ(host->OpenedUrls(), (std::vector<std::string>{"market://details?id=com.vornix.brainory"}));
  scene.social->ShareAppToFriend();
  auto started = platform::android::AndroidBridge::StartedIntents();
  ASSERT_EQ(started.size(), 1u);
  // The whole map is compared, so an extra such as a picture stream would fail the test: the link
  // is shared without one.
  EXPECT_EQ(started[0].extras, (std::map<std::string, std::string>{
                                   {"android.intent.extra.SUBJECT", "Ссылка на приложение Brainory"},
                                   {"android.intent.extra.TEXT", "https://play.google.com/store/apps/details?id=com.vornix.brainory"}}));
}

TEST_F(PhoneServices, SharingAResultSendsAPictureOfTheResultCard) {
  Start();
  Click(names::kPlayButton);
  ASSERT_TRUE(scene.flow);
  // The level is opened and ended through the flow and the session, so no question has to be
  // answered to reach the result card.
  scene.flow->SelectLevel(scene.manager->globalStore->taxonomy->items[0], 0);
  Settle();
  scene.session->GameOverComplete();
  Settle();
  ASSERT_TRUE(host->IsShown(names::kGameOverShare + std::string("/Caption")));
  Click(names::kGameOverShare);
  // The picture is taken while frames are drawn, so they must run before the file is read.
  host->Frames(2);
  auto file = Persistent("shareResult.png");
  auto picture = host::DecodePicture(vornix::SaveLoad::ReadAllBytes(file));
  ASSERT_TRUE(picture);
  host::Rect card = host::ScreenRectOf(*host->Find(names::kGameOverLogo));
  // The card's rectangle can have fractions of a pixel while a picture has whole ones, hence the
  // tolerance of 1.
  EXPECT_NEAR(picture->Width(), card.width, 1);
  EXPECT_NEAR(picture->Height(), card.height, 1);
  EXPECT_TRUE(Toasted("Картинка сохранена: " + file.string() + "\nТекст скопирован"));
  EXPECT_EQ(host->Clipboard(), (std::vector<std::string>{"Мой резкльтат\nПопробуйте обыграть - "}));
}

TEST_F(PhoneServices, InEnglishTheScreensSpeakEnglishAndTheQuestionsStayRussian) {
  settings.Set("language", "en");
  Start();
  EXPECT_EQ(host->ShownText(names::kPlayButton + std::string("/Caption")), std::optional<std::string>("Play"));
  Click(names::kPlayButton);
  EXPECT_EQ(host->ShownText(std::string(names::kCategories) + "/Header/Title"), std::optional<std::string>("Categories"));
  bool russianCategory = false;
  // One matching cell is enough: the category's name comes from the question content, which keeps
  // its Russian under English screens.
  for (auto* cell : host->Find(names::kCategoryCells)->GetComponentsInChildren<host::Text>(false))
    russianCategory = russianCategory || cell->text == "География";
  EXPECT_TRUE(russianCategory);

  // The language changes while the game runs.
  scene.context->UseLanguage("ru");
  host->Frame();
  EXPECT_EQ(host->ShownText(std::string(names::kCategories) + "/Header/Title"), std::optional<std::string>("Категории"));
}
