// SPDX-License-Identifier: MIT
#pragma once
// The game's scene: the camera, the manager's object with its toasts, sound and the way to a
// game, and every screen, with what their buttons lead to.
#include "app/components/game_flow.h"
#include "app/scene/screens.h"
#include "app/settings/player_settings.h"
#include "app/social/social_buttons.h"
#include "app/startup/manager.h"
#include "app/startup/run_context.h"
#include "app/startup/settings_function.h"

namespace brainory {

struct GameScene {
  // What the run started from: its settings and its interface language.
  std::shared_ptr<RunContext> context;
  host::Ref<Manager> manager;
  host::Ref<GameFlow> flow;
  host::Ref<vornix::ToastManager> toasts;
  host::Ref<vornix::Screen> loading;
  host::Ref<vornix::Screen> main;
  host::Ref<vornix::Screen> categories;
  host::Ref<vornix::Screen> input;
  host::Ref<vornix::Screen> levels;
  host::Ref<vornix::screens::GameScreen> game;
  host::Ref<vornix::game::GameSession> session;
  host::Ref<vornix::screens::GameOverFrame> gameOver;
  host::Ref<vornix::PlayersRow> players;
  host::Ref<GameReviewFrame> review;
  // The letter about a question, over the game screen.
  host::Ref<FeedbackForm> questionReport;
  host::Ref<SettingsScreen> settings;
  host::Ref<vornix::Screen> stats;
  host::Ref<PlayerStatsView> statsView;
  host::Ref<PlayerSettings> playerSettings;
  host::Ref<vornix::Modal> resetModal;
  host::Ref<vornix::feedback::FeedbackFrame> feedback;
  host::Ref<vornix::Screen> about;
  host::Ref<SocialButtons> social;
  host::Ref<PagedPanel> categoryPager;
  host::Ref<vornix::screens::LevelList> levelList;
};

// Builds the scene in the active scene, in the language the player chose (else the setting's);
// the manager starts loading in the first frame.
GameScene BuildGameScene(std::shared_ptr<RunContext> context);

// Play Games, the social buttons of the main page and of the game-over frame, and the page about
// the game, in the scene being built.
void AddSocial(GameScene& scene, const screens::MainScreenParts& main, const screens::AboutScreenParts& about);

// Races: the main page's race button and search frame, and what a race does to the screens.
void AddRace(GameScene& scene, const screens::MainScreenParts& main, const screens::GameScreenParts& game);

}  // namespace brainory
