// SPDX-License-Identifier: MIT
#pragma once
// The application manager: it owns the start-up of the whole game. At creation it becomes the
// registered game manager; when first enabled it shows the loading page and loads everything,
// one step per frame; afterwards it keeps a watchdog that brings back the main page and offers
// the application-wide operations (profile, leaving, store links, aspect-ratio fitting).
#include <memory>
#include <string>
#include <vector>

#include "app/startup/global_store.h"
#include "app/startup/loading_page.h"
#include "app/startup/watcher.h"
#include "core/game/game_session.h"
#include "core/game/play_games_ids.h"
#include "core/multiplayer/race_manager.h"
#include "core/screens/find_game_modal.h"
#include "core/screens/game_screen.h"
#include "core/services/settings.h"
#include "core/ui/game_manager_base.h"
#include "core/ui/screen.h"
#include "host/base/event.h"
#include "host/scene/routine.h"

namespace brainory {

class Manager : public vornix::GameManagerBase {
 public:
  // The run settings, as start-up handed them on.
  explicit Manager(vornix::Settings runSettings = {});

  vornix::Settings settings;
  // The Play Games identifiers the settings name.
  vornix::game::PlayGamesIds PlayGamesIdentifiers() const { return vornix::game::PlayGamesIds(settings); }

  // The object names the game looks up.

  std::string PackageName;  // the package_id setting
  std::unique_ptr<GlobalStore> globalStore;
  host::Ref<vornix::Screen> loadingPage;
  host::Ref<vornix::Screen> mainPage;
  host::Event<> OnSignedIn;
  host::Event<> OnLoadComplete;
  bool devOnStartEnabled = false;
  host::Event<> DevOnStart;
  host::Event<> OnGameManagerLoaded;
  // The game's screen and its session: the race manager drives the session, the quick game
  // plays on both. Set by the scene.
  host::Ref<vornix::screens::GameScreen> gameScreen;
  host::Ref<vornix::game::GameSession> gameSession;
  // The race manager made at start-up; none before, or without a game session.
  std::shared_ptr<vornix::multiplayer::RaceManager> raceManager;
  // The find-game modal the quick game's imitated search shows.
  host::Ref<vornix::screens::FindGameModal> modalFind;
  // The keys of the imitated search's two messages.
  static constexpr const char* kImitationSearching = "findgame.searching";
  static constexpr const char* kImitationSession = "findgame.session";
  // Each of the imitation's two messages stays this long (shorter in a debug build).
  static double ImitationStepSeconds();
  // The bots of a quick game, and where their pictures come from in the image pack.
  static constexpr int kQuickGameBots = 4;
  static constexpr const char* kBotPicturesPrefix = "animal_";
  // The app's version string, shown by the "VersionNumber" text.
  std::string version;
  // Developer hook: the loading waits before this step (its name shown) for as long as it is set.
  int DevHoldLoadingAtStep = -1;
  // The loading page's text when a load fails.
  static std::string LoadFailureText(const std::string& what);
  // The keys of what the player is told after start-up when the stored progress could not be used.
  static constexpr const char* kProgressDamaged = "startup.progress_damaged";
  static constexpr const char* kProgressUnreadable = "startup.progress_unreadable";

  std::string BackendUrl() const override;
  // The global store's user data (none before the store exists).
  std::shared_ptr<vornix::game::UserData> userData() const;

  // Activating multiplayer: the socket client, the social platform and the race manager.
  void ActivateMultiplayer();
  // A game against four bots on the game screen, at once: one of the first two categories,
  // ten questions of text answers, no hearts, half a minute each.
  void PlayWithBot();
  // The same after an imitated search in the find-game modal; closing the modal meanwhile
  // starts nothing.
  void PlayWithBotAfterSearch();
  // Brings the main page back, with a cleared history, when no screen is shown.
  void UpdateEverySecond();
  void FixScreenRatioAuto();
  // Each flagged screen, and each flagged frame under it, gets width = height * ratio.
  void FixScreenRatio(float ratio);
  void FixScreenRatioAutoWithWaitSec();
  // One frame's fitting (a flagged one), as FixScreenRatio does for every screen.
  static void FitFrame(vornix::Frame* frame, float ratio);
  // Signed in to Play Games: its player, online; otherwise the offline profile (no warning,
  // this is the override).
  std::shared_ptr<host::IUserProfile> GetMyUserProfile() override;
  // Trims the category list: no subtitles, cells 3 and 4 flat and without pictures, the rest hidden.
  void TrimCategoryList();
  std::string GetStoreUrlWeb() const;
  std::string GetStoreUrlApp() const;
  // Away from Android: the store page the store_page_url setting names (an https link), if any.
  std::string GetStoreUrlDesktop() const;
  // Quits on the desktop; on Android moves the app to the background instead.
  void ExitApp() override;

  // The services registered by the init-store step, in their order, and the ones not there yet.
  const std::vector<std::string>& Registrations() const { return registrations_; }
  const std::vector<std::string>& MissingServices() const { return missing_; }
  // The timings of the last start-up.
  const Watcher& StartupTimes() const { return watcher_; }
  // Loading ended (well or not); failed: a step could not load what the game needs.
  bool LoadingDone() const { return loadingDone_; }
  bool LoadingFailed() const { return loadingFailed_; }

  void Awake() override;
  void Start() override;
  // A window whose shape changes (resized, made full screen) gets its screens fitted again.
  void Update() override;

 private:
  host::Routine LoadingRoutine();
  host::Routine ImitatedSearch();
  void InitStore();
  // Runs one step; a failure shows on the loading page and ends the loading.
  template <class F>
  bool Try(const char* whatKey, F&& step);
  void ShowStep(const std::string& titleKey, int step);
  void HideScreens();
  void ShowMainPage();
  void SignInToPlayGames();
  void ShowStartupNotices();
  // Letters to the authors that an earlier run could not deliver.
  void SendKeptReports();
  template <class T>
  void Register(const char* name, std::shared_ptr<T> instance);
  void NotThereYet(const char* service, const char* comesWith);

  Watcher watcher_;
  host::RoutineHandle imitation_;
  host::Subscription imitationCancel_;
  bool imitationClosed_ = false;
  std::vector<std::string> registrations_;
  std::vector<std::string> missing_;
  bool loadingDone_ = false;
  float fittedAspect_ = 0;
  bool loadingFailed_ = false;
};

}  // namespace brainory
