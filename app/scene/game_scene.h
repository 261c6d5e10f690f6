#pragma once
// The game's scene: the camera, the manager's object with its toasts, sound and the way to a
// game, and every screen, with what their buttons lead to.
#include "app/components/game_flow.h"
#include "app/scene/screens.h"
#include "app/settings/qc_player_settings.h"
#include "app/social/f_social_platform.h"
#include "app/startup/manager.h"
#include "app/startup/settings_function.h"

namespace brainory {

struct GameScene {
  host::Ref<Manager> manager;
  host::Ref<GameFlow> flow;
  host::Ref<vornix::QToastrManager> toasts;
  host::Ref<vornix::QScreen> loading;
  host::Ref<vornix::QScreen> main;
  host::Ref<vornix::QScreen> categories;
  host::Ref<vornix::QScreen> input;
  host::Ref<vornix::QScreen> levels;
  host::Ref<vornix::quiz::QS_Screen_QuizGame_v1> game;
  host::Ref<vornix::quiz::FrameGameOver> gameOver;
  host::Ref<vornix::QC_RemotePlayersAvatarManager> players;
  host::Ref<QC_GameReview> review;
  // The letter about a question, over the game screen.
  host::Ref<QC_FeedbackForm> questionReport;
  host::Ref<QS_Settings> settings;
  host::Ref<vornix::QScreen> stats;
  host::Ref<QC_PlayerStatsView> statsView;
  host::Ref<QC_PlayerSettings> playerSettings;
  host::Ref<vornix::QModal> resetModal;
  host::Ref<vornix::feedback::QFeedbackFrame> feedback;
  host::Ref<vornix::QScreen> about;
  host::Ref<FSocialPlatform> social;
  host::Ref<QC_PagedPanel> categoryPager;
  host::Ref<vornix::quiz::QC_TaxonomyLevelsList> levelList;
};

// Builds the scene in the active scene; the manager starts loading in the first frame.
GameScene BuildGameScene();

// Play Games, the social buttons of the main page and of the game-over frame, and the page about
// the game, in the scene being built.
void AddSocial(GameScene& scene, const screens::MainScreen& main, const screens::AboutScreen& about);

// Races: the main page's race button and search frame, and what a race does to the screens.
void AddRace(GameScene& scene, const screens::MainScreen& main, const screens::GameScreen& game);

}  // namespace brainory
