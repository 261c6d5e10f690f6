// SPDX-License-Identifier: MIT
// The player's own screens in the game's scene: stats from the stored progress, settings that
// are applied and survive a restart, progress reset behind its question, the feedback frame
// opened from the settings.
#include <gtest/gtest.h>

#include <fstream>

#include "app/feedback/question_report.h"
#include "app/scene/names.h"
#include "app/settings/player_preferences.h"
#include "app/stats/finished_game.h"
#include "core/services/language.h"
#include "tests/app/review/kept_letters.h"
#include "tests/app/scene/game_scene_fixture.h"

namespace names = brainory::names;
using vornix::game::GameOverType;
using vornix::game::AnswerResult;

namespace {

// Drives the real scene over a persistent folder that outlives each start, so a test can write
// progress or preferences, start again and check what was read back. Start() replaces the host and
// the services, and the small helpers look up the scene as it is at the time of the call.
class PlayerScreens : public app_test::GameSceneTest {
 protected:
  void TearDown() override {
    // Full screen is held by the static host::Screen, so a test that switches it on would hand it
    // to the next one if it were not put back here.
    host::Screen::SetFullScreen(false);
    GameSceneTest::TearDown();
    vornix::Texts::Reset();
  }
  // A start of the game on the same persistent folder (the fixture's backend has nothing
  // listening), a program of its own: the interface texts are read afresh.
  void Start(const std::string& backendUrl = "", const std::string& languageSetting = "") {
    // Everything of the earlier run goes before the new one is configured: first the host, then
    // the registered services, then the loaded texts. Otherwise a check after a restart could pass
    // on what was still in memory.
    host.reset();
    vornix::DependencyService::Cleanup();
    vornix::Texts::Reset();
    Configure(fixtures::AssetsDir(), false);
    // An empty argument sets nothing at all, which lets a test tell a missing setting from one
    // with a value. Both settings must be in place before Build().
    if (!backendUrl.empty()) settings.Set("backend_url", backendUrl);
    if (!languageSetting.empty()) settings.Set("language", languageSetting);
    Build();
    // A fatal assertion needs a function that returns void, and it leaves only Start(): the
    // calling test carries on with its next line.
    ASSERT_LT(Load(), 60);
    ASSERT_FALSE(scene.manager->LoadingFailed());
    Settle();
  }
  void Back() {
    // The key stays down for exactly one frame, so the game sees a single press, and it is up
    // again before the screens settle.
    host->PressBack();
    host->Frame();
    host->ReleaseBack();
    Settle();
  }
  bool SwitchOn(const char* row) {
    // The switch is looked up below its row, and the result is used without a null check, so the
    // row has to exist in the current scene.
    return host->Find(std::string(row) + "/" + names::kSwitch)->GetComponent<brainory::Switch>()->IsOn();
  }
  template <class F>
  bool FramesUntil(F&& condition) {
    return player_test::FramesUntil(*host, std::forward<F>(condition));
  }
  // Asked of the manager on each call, because the record belongs to the current run; a pointer
  // taken before Start() would be the old run's record.
  std::shared_ptr<vornix::game::UserData> User() { return scene.manager->userData(); }
  // A text that is not shown becomes a readable placeholder, so a comparison fails with a clear
  // message and not on an empty optional.
  std::string Shown(const std::string& path) { return host->ShownText(path).value_or("(not shown)"); }
};

}  // namespace

TEST_F(PlayerScreens, TheStatsShowTheStoredGames) {
  Start();
  auto category = [&](const char* name) {
    // Goes through top categories and subcategories alike and gives null when no name matches.
    for (auto& item : scene.manager->globalStore->taxonomy->items)
      if (item->name == name) return item;
    return std::shared_ptr<vornix::TaxonomyItem>();
  };
  constexpr auto R = AnswerResult::CORRECT_ANSWER;
  constexpr auto W = AnswerResult::INCORRECT;
  // Three of these four answers are right and all three of the next game are wrong, which makes 3
  // of 7, or 42.86%, shown rounded as 43%.
  User()->AppendGameAndSave(brainory::FinishedGame(category("Флаги стран"), {{R, 2}, {R, 2}, {W, 5}, {R, 3}},
                                                   GameOverType::COMPLETE, 0));
  User()->AppendGameAndSave(brainory::FinishedGame(category("Звери"), {{W, 4}, {W, 4}, {W, 4}}, GameOverType::FAIL, 2));
  Start();  // the stats come from what was stored

  Click(names::kStatsButton);
  EXPECT_EQ(ActiveName(), names::kStats);
  EXPECT_EQ(Shown(names::kStatsGames), "2");
  EXPECT_EQ(Shown(names::kStatsRight), "Верные ответы: 3 из 7 (43%)");
  auto* bars = host->Find(names::kStatsBars);
  int topLevel = 0;
  // Only items without a parent in sub get a bar; the answers of a subcategory are counted in its
  // parent's.
  for (auto& item : scene.manager->globalStore->taxonomy->items) topLevel += !item->sub;
  ASSERT_EQ(static_cast<int>(bars->Children().size()), topLevel);
  // Flags count for Geography, beasts for Animals; the bar is filled to the share of right answers.
  std::map<std::string, std::pair<std::string, float>> rows;
  // Keyed by caption, so the checks below do not depend on the order of the bars.
  for (auto* row : bars->Children()) {
    auto* bar = row->GetComponent<brainory::StatsBar>();
    // An inactive fill counts as 0, whatever its anchor says. An active one gives its share by the
    // right anchor: 3 right of 4 is 0.75.
    rows[bar->name->text] = {bar->value->text, bar->fill->ActiveSelf() ? bar->fill->Transform().anchorMax.x : 0.f};
  }
  EXPECT_EQ(rows["География"], std::make_pair(std::string("3/4"), 0.75f));
  EXPECT_EQ(rows["Животные"], std::make_pair(std::string("0/3"), 0.f));
  // Nothing was answered here, so a dash stands in place of "0/0", and the bar is empty.
  EXPECT_EQ(rows["Еда"], std::make_pair(std::string("—"), 0.f));

  // A game played meanwhile shows the next time.
  Click(names::kStatsBack);
  User()->AppendGameAndSave(brainory::FinishedGame(category("Звери"), {{R, 4}}, GameOverType::COMPLETE, 2));
  Click(names::kStatsButton);
  EXPECT_EQ(Shown(names::kStatsGames), "3");
}

TEST_F(PlayerScreens, SettingsAreAppliedAndSurviveARestart) {
  Start();
  Click(names::kSettingsButton);
  EXPECT_EQ(ActiveName(), names::kSettings);
  // A first start: music off (the progress record's default), sounds and the explanation card on.
  EXPECT_FALSE(SwitchOn(names::kMusicButton));
  EXPECT_TRUE(SwitchOn(names::kSoundsButton));
  EXPECT_TRUE(SwitchOn(names::kExplanationButton));
  EXPECT_FALSE(SwitchOn(names::kFullScreenButton));

  // One click on each row turns off, on, on, off into on, off, off, on. No value equals its
  // default any more, so defaults loaded after the restart would be noticed.
  for (const char* row : {names::kMusicButton, names::kSoundsButton, names::kExplanationButton, names::kFullScreenButton})
    Click(row);
  EXPECT_TRUE(SwitchOn(names::kMusicButton));
  EXPECT_FALSE(SwitchOn(names::kSoundsButton));
  EXPECT_FALSE(SwitchOn(names::kExplanationButton));
  EXPECT_TRUE(SwitchOn(names::kFullScreenButton));
  EXPECT_TRUE(User()->playGameMusic);
  // The sense is reversed here: the sounds switch being off means mute is true.
  EXPECT_TRUE(scene.playerSettings->effects->mute);
  EXPECT_TRUE(host::Screen::FullScreen());

  // Put back by hand, so that only the restarted game applying its stored preference can make the
  // later full-screen check pass.
  host::Screen::SetFullScreen(false);
  std::vector<bool> cardApplied;
  // Start() is not used, because the hook below must be attached after Build() has made the
  // settings object and before Load() applies them.
  host.reset();
  vornix::DependencyService::Cleanup();
  Build();
  scene.playerSettings->applyExplanationCard = [&](bool on) { cardApplied.push_back(on); };
  Load();
  Settle();
  EXPECT_TRUE(User()->playGameMusic) << "the music switch lives in the progress file";
  EXPECT_TRUE(scene.playerSettings->effects->mute);
  EXPECT_TRUE(host::Screen::FullScreen());
  // Comparing the whole list also catches a missing call, a second one, or a passing "true" before
  // the stored value.
  EXPECT_EQ(cardApplied, std::vector<bool>{false});
  Click(names::kSettingsButton);
  EXPECT_TRUE(SwitchOn(names::kMusicButton));
  EXPECT_FALSE(SwitchOn(names::kSoundsButton));
  EXPECT_FALSE(SwitchOn(names::kExplanationButton));
  EXPECT_TRUE(SwitchOn(names::kFullScreenButton));
}

TEST_F(PlayerScreens, TheInterfaceLanguageChangesAtOnceAndIsKeptAcrossARestart) {
  auto title = std::string(names::kSettings) + "/Header/Title";
  auto play = std::string(names::kPlayButton) + "/Caption";
  Start();
  Click(names::kSettingsButton);
  EXPECT_EQ(Shown(names::kLanguageName), "Русский");
  EXPECT_EQ(Shown(title), "Настройки");
  Click(names::kLanguageButton);
  EXPECT_EQ(Shown(names::kLanguageName), "English");
  EXPECT_EQ(Shown(title), "Settings") << "the screen shown follows at once";
  EXPECT_EQ(Shown(std::string(names::kMusicButton) + "/Caption"), "Music");
  // Read back from storage while the game still runs: the choice is saved at the click, not at
  // exit.
  EXPECT_EQ(brainory::PlayerPreferences::Load().language, "en");
  EXPECT_FALSE(scene.context->Settings().Has("language")) << "the choice is the player's, not the run's setting";
  EXPECT_FALSE(scene.manager->settings.Has("language"));

  // A restart opens in the language chosen, over the setting's default.
  Start();
  // Start() dropped the loaded texts and was given no language, so "Play" can come only from the
  // stored choice.
  EXPECT_EQ(Shown(play), "Play");
  Click(names::kSettingsButton);
  EXPECT_EQ(Shown(title), "Settings");
  EXPECT_TRUE(SwitchOn(names::kSoundsButton)) << "the other preferences stay as they were";
  // Stores Russian again, so that the next start sets the player's choice against a different
  // language setting.
  Click(names::kLanguageButton);
  EXPECT_EQ(Shown(title), "Настройки");

  // The choice holds over the language setting, which it leaves as it was; without one, the
  // setting decides.
  Start("", "en");
  EXPECT_EQ(Shown(play), "Играть");
  EXPECT_EQ(scene.manager->settings.Get("language"), "en");
  std::filesystem::remove(Persistent("preferences.json"));
  Start("", "en");
  EXPECT_EQ(Shown(play), "Play");
}

TEST_F(PlayerScreens, ADamagedPreferencesFileGivesTheDefaultsAndIsKeptAside) {
  // No start has run yet to make the folder, and an output stream does not create directories.
  std::filesystem::create_directories(dir / "data");
  // The JSON breaks off inside "false", so a half-read value would mute the sounds while the
  // default leaves them on. The temporary stream closes at the end of the statement, before
  // Start() reads the file.
  std::ofstream(Persistent("preferences.json")) << "{\"sounds\": fal";
  Start();
  EXPECT_FALSE(scene.playerSettings->effects->mute);
  EXPECT_TRUE(std::filesystem::exists(Persistent("preferences.json.bad")));
  Click(names::kSettingsButton);
  // From the default "on", one click must store "off", which shows that saving works again after
  // the damaged file.
  Click(names::kSoundsButton);
  EXPECT_FALSE(brainory::PlayerPreferences::Load().sounds);
}

TEST_F(PlayerScreens, ResettingProgressAsksFirstAndKeepsScoreAndGames) {
  Start();
  // The level and the score are put on the record first, so both are in place when
  // AppendGameAndSave() saves.
  auto level = std::make_shared<vornix::game::OpenedLevel>();
  level->index = 1;
  level->stars = 2;
  User()->m_levels.push_back(level);
  User()->Score = 4200;
  User()->AppendGameAndSave(brainory::FinishedGame(scene.manager->globalStore->taxonomy->items[0],
                                                   {{AnswerResult::CORRECT_ANSWER, 2}}, GameOverType::COMPLETE, 2));
  Click(names::kSettingsButton);

  Click(names::kResetProgressButton);
  EXPECT_TRUE(host->IsShown(names::kResetModal));
  Click(names::kResetCancel);
  EXPECT_FALSE(host->IsShown(names::kResetModal));
  EXPECT_EQ(User()->m_levels.size(), 1u);

  // The back key closes the question too, and stays on the settings.
  Click(names::kResetProgressButton);
  Back();
  EXPECT_FALSE(host->IsShown(names::kResetModal));
  EXPECT_EQ(ActiveName(), names::kSettings);
  EXPECT_EQ(User()->m_levels.size(), 1u);

  Click(names::kResetProgressButton);
  Click(names::kResetConfirm);
  EXPECT_FALSE(host->IsShown(names::kResetModal));
  EXPECT_TRUE(User()->m_levels.empty());
  EXPECT_EQ(Shown(std::string(names::kSettings) + "/Toast/Panel/Text"), "Прогресс сброшен");

  // Starting again shows that the reset was stored and not just done in memory; the score and the
  // one game show that the rest of the record was kept.
  Start();
  EXPECT_TRUE(User()->m_levels.empty());
  EXPECT_EQ(User()->Score, 4200);
  EXPECT_EQ(User()->games.size(), 1u);
}

TEST_F(PlayerScreens, TheFeedbackFrameOpensFromTheSettingsAndTheBackKeyClosesIt) {
  Start();
  Click(names::kSettingsButton);
  EXPECT_FALSE(host->IsShown(names::kFeedbackFrame));
  Click(names::kFeedbackButton);
  EXPECT_TRUE(host->IsShown(names::kFeedbackFrame));
  // Each press undoes one layer: the first closes the frame and leaves the settings open, the
  // second goes back to the main page.
  Back();
  EXPECT_FALSE(host->IsShown(names::kFeedbackFrame));
  EXPECT_EQ(ActiveName(), names::kSettings);
  Back();
  EXPECT_EQ(ActiveName(), names::kMainPage);
}

TEST_F(PlayerScreens, AQuestionReportMadeOfflineIsSentOnceAtTheNextStartThatReachesTheBackend) {
  Start();
  // The spaces around the message are there to be trimmed: in the letter the text follows the
  // question's line directly and ends at the full stop.
  brainory::QuestionReport report{42, "Столица Австралии?", "  Правильный ответ — Канберра, а не Сидней. ", ""};
  // The outcome arrives while frames run, so its value is read only once it is ready.
  auto outcome = brainory::SendQuestionReport(report);
  ASSERT_TRUE(FramesUntil([&] { return outcome.Ready(); }));
  EXPECT_EQ(outcome.Value(), vornix::feedback::SendOutcome::Kept);
  Start();  // still no backend: the report waits
  // Fetched after the restart, which cleaned up the services; the report found in this queue
  // therefore came from storage.
  auto queue = vornix::DependencyService::GetInstance<vornix::feedback::ReportQueue>();
  // Leaves time for an attempt to send; afterwards the report must be neither lost nor doubled.
  host->RunFor(1);
  EXPECT_EQ(queue->Kept().size(), 1u);

  // The host is passed as a function because every start replaces it, and a plain pointer would
  // dangle.
  auto letters = player_test::LettersSentByLaterStarts([&] { return host.get(); }, [&](const std::string& url) { Start(url); });
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].message, "Вопрос 42: «Столица Австралии?»\nПравильный ответ — Канберра, а не Сидней.");
  EXPECT_EQ(letters[0].topic, 1);  // "Ошибка в вопросе"
  EXPECT_EQ(letters[0].source, "brainory");
}
