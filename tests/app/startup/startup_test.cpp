// SPDX-License-Identifier: MIT
// Start-up: the services in their order, the loaded progress, the loading page's failure, the
// watchdog, the managers, and the manager's application-wide operations.
#include <gtest/gtest.h>

#include <fstream>

#include "app/scene/names.h"
#include "app/startup/watcher.h"
#include "core/game/quiz_score_strategy.h"
#include "core/net/quiz_server.h"
#include "core/screens/list_cells.h"
#include "core/ui/scene_helpers.h"
#include "platform/android/android_bridge.h"
#include "tests/app/scene/game_scene_fixture.h"

using app_test::GameSceneTest;
using vornix::DependencyService;
namespace names = brainory::names;

namespace {

std::string Bytes(const std::filesystem::path& p) { return fixtures::ReadText(p); }

// A progress file with one opened level of category 2.
void WriteProgress(const std::filesystem::path& file) {
  // The record holds one level, for category 2 with 3 stars, and a score of 1234. The start-up
  // test later looks for exactly these figures.
  vornix::game::UserData data;
  data.Score = 1234;
  auto level = std::make_shared<vornix::game::OpenedLevel>();
  level->taxonomy_id = 2;
  level->stars = 3;
  data.m_levels.push_back(level);
  // The progress is written before Build(), when the persistent folder may not exist yet, so it is
  // created here first.
  std::filesystem::create_directories(file.parent_path());
  // The record is binary, so the stream is opened in binary mode; a text mode could translate
  // bytes that look like line ends.
  auto bytes = vornix::nrbf::Serialize(data);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST_F(GameSceneTest, StartUpRegistersInOrderLoadsTheProgressAndShowsTheMainPageAfterTenFrames) {
  WriteProgress(Persistent("userData.gd"));
  Build();
  // Nine frames are run first to show that the main page waits: the loading step is still on view.
  // Load() and one more frame then bring the page up.
  host->Frames(9);
  EXPECT_FALSE(scene.main->Active()) << "the main page came before the tenth frame";
  EXPECT_TRUE(host->IsShown(names::kLoadingStep));
  Load();
  host->Frame();
  EXPECT_TRUE(scene.main->Active());
  EXPECT_TRUE(host->IsShown(names::kPlayButton));
  EXPECT_FALSE(scene.loading->Owner()->ActiveSelf());
  // The frames under the screens were found before the screens went: the game-over frame is hidden.
  EXPECT_FALSE(scene.gameOver->Owner()->ActiveSelf());

  // The whole list is compared, so a service that is missing, added or moved fails the test. A new
  // registration has to be entered here at its exact place.
  EXPECT_EQ(scene.manager->Registrations(),
            (std::vector<std::string>{"QPackInfo", "QQuestionsPack", "QTaxonomyPack", "QImgPack", "QToastrManager",
                                      "QQuizServer", "ReportQueue", "ILevelOpenSystem", "QLevelOpenSystem", "ICalcScoreStrategy",
                                      "QBotService", "IQRealTimeMultiplayerClient", "ISocialPlatform", "IQRaceManager"}));
  // The race manager plays on the game session, which found it at its service lookup.
  ASSERT_NE(scene.session->race, nullptr);
  // These are pointer comparisons: the session and the store must hold the same objects that the
  // service lookup returns, not equal copies.
  EXPECT_EQ(scene.session->race, DependencyService::GetInstance<vornix::game::RaceLink>());
  EXPECT_EQ(DependencyService::GetInstance<vornix::TaxonomyPack>(), scene.manager->globalStore->taxonomy);
  EXPECT_NE(DependencyService::GetInstance<vornix::game::ScoreStrategy>(), nullptr);
  EXPECT_EQ(DependencyService::GetInstance<vornix::QuizServer>()->BackendUrl, "http://127.0.0.1:9");

  // The loaded progress is the store's, and the level-open system works on its very list.
  auto& store = *scene.manager->globalStore;
  EXPECT_EQ(store.userData->Score, 1234);
  EXPECT_EQ(scene.manager->userData(), store.userData);
  auto opened = DependencyService::GetInstance<vornix::game::LevelOpenSystem>();
  EXPECT_EQ(opened, store.levelOpenSystem);
  // The system's list pointer is the address of the store's own m_levels. What the system adds is
  // therefore in the user data at once, with no step to copy it back.
  EXPECT_EQ(opened->levels.get(), &store.userData->m_levels);
  // The loaded file brought one level, for category 2. A game won in the pack's first category
  // adds a second entry, so the count goes from 1 to 2.
  vornix::game::BrainoryGameSave won;
  won.taxonomy = store.taxonomy->items[0];
  won.Stars = 2;
  opened->AddCompletedGameForOpenLevel(won);
  EXPECT_EQ(store.userData->m_levels.size(), 2u);

  EXPECT_EQ(host->ShownText(names::kVersionNumber), std::optional<std::string>("0.1.0"));
  // Seven is a lower bound, so further timed steps can be added to the start without changing this
  // line.
  EXPECT_GE(scene.manager->StartupTimes().times.size(), 7u);
}

TEST_F(GameSceneTest, ADamagedCategoryPackShowsWhyOnTheLoadingPageAndKeepsTheProgress) {
  // The folder gets the real pack info and the I18n folder, but a cat.compiled that is no pack.
  // The start therefore gets past the pack info and stops at the categories step, which the error
  // text and the log both name.
  fixtures::TempFolder shipped;
  std::filesystem::copy_file(fixtures::AssetsDir() / "packInfo.compiled", shipped / "packInfo.compiled");
  fixtures::WriteText(shipped / "cat.compiled", "\x00\x01 not a pack");
  std::filesystem::copy(fixtures::AssetsDir() / "I18n", shipped / "I18n");
  Configure(shipped.path(), false);
  WriteProgress(Persistent("userData.gd"));
  // The bytes are taken before the start and compared at the end. A pack that fails to load must
  // neither rewrite the player's progress nor move it to the .bad name.
  std::string progress = Bytes(Persistent("userData.gd"));
  Build();
  Load();
  // Sixty frames are well past the ten after which a good start shows the main page, so an
  // inactive main page below means the start really stopped.
  host->Frames(60);
  EXPECT_TRUE(scene.manager->LoadingFailed());
  auto text = host->ShownText(names::kLoadingError);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("cat.compiled"), std::string::npos) << *text;
  EXPECT_NE(text->find("Переустановите игру"), std::string::npos) << *text;
  EXPECT_FALSE(host->IsShown(names::kLoadingStep));
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "loading stopped at категории (cat.compiled)"));
  EXPECT_FALSE(scene.main->Active());
  EXPECT_EQ(Bytes(Persistent("userData.gd")), progress);
  EXPECT_FALSE(std::filesystem::exists(Persistent("userData.gd.bad")));
}

TEST_F(GameSceneTest, WithEveryScreenHiddenTheMainPageIsBackWithAClearedHistoryWithinASecond) {
  Build();
  Load();
  host->Click(names::kPlayButton);
  Settle();
  // The test has to stand on another screen first. Otherwise finding the main page at the end
  // would prove nothing.
  ASSERT_EQ(ActiveName(), names::kCategories);
  // The owners are switched off directly, without going through the navigator, which leaves the
  // game with no visible screen. Only running time follows, so the return to the main page is the
  // game's own doing.
  for (auto& s : scene.manager->Screens()) s->Owner()->SetActive(false);
  host->RunFor(1.0);
  EXPECT_EQ(ActiveName(), names::kMainPage);
  // One entry means the history was replaced, not appended to: the visit to the categories is gone
  // and going back cannot lead there.
  ASSERT_EQ(Nav().NavigatorHistory().size(), 1u);
  EXPECT_EQ(Nav().NavigatorHistory()[0].get(), scene.main.get());
  EXPECT_TRUE(scene.main->Owner()->ActiveSelf());
}

TEST_F(GameSceneTest, OnlyTheFirstOfTwoManagersRegisters) {
  Build();
  host::GameObject* other = nullptr;
  {
    // The inner braces end the build scope before the next frame runs with the second manager in
    // the scene.
    host::Scene::BuildScope scope(host->GetScene());
    other = host::GameObject::Create("Manager 2");
    other->AddComponent<brainory::Manager>();
  }
  host->Frame();
  // The manager is cast to the base type it is registered under, so that both sides are pointers
  // of one type. The first manager must still be the registered one.
  EXPECT_EQ(DependencyService::GetInstance<vornix::GameManager>().get(),
            static_cast<vornix::GameManager*>(scene.manager.get()));
}

TEST_F(GameSceneTest, FittingTheRatioWidensFlaggedFramesAndTheProfileIsTheOfflineOne) {
  Build();
  Load();
  auto* frame = scene.gameOver.get();
  frame->scaleAspectRatioWidth = true;
  // The width follows from height times ratio: a height of 100 at ratio 2 gives 200. The game-over
  // frame is measured against its own height, since none is set for it here.
  scene.main->Owner()->Transform().SetSizeWithCurrentAnchors(host::Axis::Vertical, 100);
  scene.manager->FixScreenRatio(2.0f);
  EXPECT_FLOAT_EQ(scene.main->Transform().Width(), 200);
  EXPECT_FLOAT_EQ(frame->Transform().Width(), frame->Transform().Height() * 2);

  // A window turned to 3:4 fits the screens again.
  host::Screen::SetSize(1440, 1920);
  // FixScreenRatio is not called this time: the new window size must be noticed during an ordinary
  // frame.
  host->Frame();
  EXPECT_FLOAT_EQ(scene.categories->Transform().Width(), 1440);

  scene.manager->deviceUniqueIdentifier = "abc";
  auto profile = scene.manager->GetMyUserProfile();
  // The instance number is appended to both the name and the id. With number 7 the profile would
  // read "user-7" and "abc7".
  std::string n = std::to_string(scene.manager->randomInstanceNumber());
  EXPECT_EQ(profile->userName(), "user-" + n);
  EXPECT_EQ(profile->id(), "abc" + n);
  EXPECT_EQ(profile->state(), host::UserState::Offline);
  // This warning would mean that the base manager's placeholder had answered instead of the game's
  // own profile method.
  EXPECT_FALSE(log.Contains(host::LogLevel::Warning, "REQUIRE override this method!"));
}

TEST_F(GameSceneTest, LeavingAndStoreLinksFollowThePlatform) {
  Build();
  scene.manager->ExitApp();
  EXPECT_TRUE(host::Application::QuitRequested());
  EXPECT_EQ(scene.manager->GetStoreUrlApp(), "");
  EXPECT_EQ(scene.manager->GetStoreUrlWeb(), "");

  Configure(fixtures::AssetsDir(), true);
  // The first scene was built from desktop settings, so Android needs a new host and scene, made
  // after Configure() has changed the settings. The quit request seen above must also be gone by
  // the check below.
  host = std::make_unique<host::headless::HeadlessHost>();
  scene = brainory::BuildGameScene(std::make_shared<brainory::RunContext>(settings));
  host->Frame();
  // Calls made while the scene started are dropped, so the single call counted below comes from
  // ExitApp().
  platform::android::AndroidBridge::ClearCalls();
  scene.manager->ExitApp();
  EXPECT_FALSE(host::Application::QuitRequested());
  auto calls = platform::android::AndroidBridge::Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "moveTaskToBack");
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"true"}));
  EXPECT_EQ(scene.manager->GetStoreUrlApp(), "market://details?id=com.vornix.brainory");
  EXPECT_EQ(scene.manager->GetStoreUrlWeb(), "https://play.google.com/store/apps/details?id=com.vornix.brainory");

  scene.manager->PackageName = "com.x&evil=1";  // a setting must not smuggle a query in
  EXPECT_EQ(scene.manager->GetStoreUrlApp(), "");
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "not a package id"));
}

TEST_F(GameSceneTest, TrimmingTheCategoryListFlattensCellsThreeAndFourAndHidesTheRest) {
  Build();
  Load();
  host->Click(names::kPlayButton);
  Settle();
  scene.manager->TrimCategoryList();
  auto cells = vornix::SceneHelpers::Children<vornix::screens::CategoryCell>(host->Find(names::kCategoryCells));
  // More than six cells guarantee that some lie beyond index 4, so the hidden case is really
  // exercised.
  ASSERT_GT(cells.size(), 6u);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i]->subtitle->color, (host::Color{0, 0, 0, 0}));
    // Cells 0 to 2 stay visible and clickable, while 3 and 4 stay visible but lose their image and
    // their click. From 5 on the cell itself is hidden, with its button and image left as they
    // were. The subtitle turns transparent in every cell.
    bool flat = i == 3 || i == 4;
    EXPECT_EQ(cells[i]->GetComponent<host::Button>()->interactable, !flat);
    EXPECT_EQ(cells[i]->image->Owner()->ActiveSelf(), !flat);
    EXPECT_EQ(cells[i]->Owner()->ActiveSelf(), i < 5);
  }
}

TEST(Watcher, TotalsAndStepTimes) {
  brainory::Watcher w;
  EXPECT_EQ(w.Result(false).substr(0, 7), "Total: ");
  EXPECT_NE(w.Result(false).find("s; Not another times."), std::string::npos);
  brainory::Watcher steps;
  // A step's time is the gap to the entry before it, or to the start for the first: 250 - 0 gives
  // 0.25s and 1250 - 250 gives 1s. The total is endTime minus start, so the last 0.75s belongs to
  // no step.
  steps.times.push_back({steps.start + host::TimeSpan::FromMilliseconds(250), "->Init game"});
  steps.times.push_back({steps.start + host::TimeSpan::FromMilliseconds(1250), "->Questions"});
  steps.endTime = steps.start + host::TimeSpan::FromSeconds(2);
  steps.End();
  // endTime is set again after End(), so that the total rests on a fixed 2 seconds and not on the
  // moment the test ran.
  steps.endTime = steps.start + host::TimeSpan::FromSeconds(2);
  EXPECT_EQ(steps.Result(false), "Total: 2s; ->Init game: 0.25s; ->Questions: 1s;");
  EXPECT_EQ(steps.Result(true), "Total: 2s;\n ->Init game: 0.25s;\n ->Questions: 1s;");
}

TEST_F(GameSceneTest, ADamagedProgressFileIsSetAsideAndThePlayerIsToldSo) {
  fixtures::WriteText(Persistent("userData.gd"), "this is not a progress record at all");
  Build();
  Load();
  host->Frame();
  auto toast = host->ShownText(std::string(names::kMainPage) + "/Toast/Panel/Text");
  EXPECT_EQ(toast, std::optional<std::string>("Прогресс не прочитан, копия файла сохранена"));
  // The game goes on with fresh progress, while the unreadable file is kept under the .bad name.
  // The failed category pack above, by contrast, leaves a good progress file where it is.
  EXPECT_EQ(scene.manager->userData()->PlayedGames(), 0);
  EXPECT_TRUE(std::filesystem::exists(Persistent("userData.gd.bad")));
}
