// SPDX-License-Identifier: MIT
#pragma once
// One builder per screen of the game's scene. Each lays its objects out on the reference canvas
// and attaches the components; what the buttons lead to is bound by the scene (game_scene.cpp).
#include "app/components/game_back_pressed_twice.h"
#include "app/components/game_flow.h"
#include "app/components/input_choice.h"
#include "app/components/paged_panel.h"
#include "app/components/save_user_data_script.h"
#include "app/feedback/feedback_form.h"
#include "app/review/game_review_frame.h"
#include "app/settings/settings_screen.h"
#include "app/settings/switch.h"
#include "app/startup/loading_page.h"
#include "app/stats/player_stats_view.h"
#include "core/screens/category_list.h"
#include "core/screens/find_game_modal.h"
#include "core/screens/game_over_frame.h"
#include "core/screens/game_screen.h"
#include "core/screens/level_list.h"
#include "core/screens/players_row.h"
#include "core/ui/modal.h"
#include "core/ui/screen.h"
#include "core/ui/toast_manager.h"

namespace brainory::screens {

struct LoadingScreenParts {
  vornix::Screen* screen;
  LoadingPage* page;
};
LoadingScreenParts BuildLoadingPage();

struct MainScreenParts {
  vornix::Screen* screen = nullptr;
  host::Button* play = nullptr;
  host::Button* quickGame = nullptr;
  host::Button* race = nullptr;
  host::Button* stats = nullptr;
  host::Button* settings = nullptr;
  host::Button* exit = nullptr;
  // The social row.
  host::Button* leaderboards = nullptr;
  host::Button* achievements = nullptr;
  host::Button* shareApp = nullptr;
  host::Button* about = nullptr;
  // The search for an opponent.
  vornix::screens::FindGameModal* findGame = nullptr;
};
MainScreenParts BuildMainPage();
// The frame of a race's search: its status text and a cancel button, hidden until a search.
vornix::screens::FindGameModal* BuildFindGameModal(host::GameObject* screen);

struct AboutScreenParts {
  vornix::Screen* screen;
  host::Button* back;
  host::Button* store;
};
// About the game: its version and who made its pictures.
AboutScreenParts BuildAboutScreen(const std::string& version);

struct CategoryScreenParts {
  vornix::Screen* screen;
  vornix::screens::CategoryList* list;
  PagedPanel* pager;
  host::Button* back;
};
CategoryScreenParts BuildCategoryScreen();

struct InputScreenParts {
  vornix::Screen* screen;
  InputChoice* choice;
  host::Button* back;
};
InputScreenParts BuildInputScreen();

struct LevelScreenParts {
  vornix::Screen* screen;
  vornix::screens::LevelList* list;
  host::Text* title;
  host::Button* back;
  host::Button* prev;
  host::Button* next;
  host::GameObject* pager;
};
LevelScreenParts BuildLevelScreen();

struct GameScreenParts {
  // The game's rules, and their screen, on the same object.
  vornix::game::GameSession* session = nullptr;
  vornix::screens::GameScreen* screen = nullptr;
  vornix::screens::GameOverFrame* gameOver = nullptr;
  host::Button* back = nullptr;
  host::Button* nextLevel = nullptr;
  host::Button* repeat = nullptr;
  host::Button* menu = nullptr;
  // Shown while the player waits for the others.
  host::GameObject* waiting = nullptr;
  // The row of players of a race or a bot game.
  vornix::PlayersRow* players = nullptr;
  // The game-over frame's way to the review, and the review over the screen.
  host::Button* review = nullptr;
  GameReviewFrame* reviewFrame = nullptr;
  // The explanation card's report of its question, and the letter it opens.
  host::Button* cardReport = nullptr;
  vornix::feedback::FeedbackFrame* feedback = nullptr;
  FeedbackForm* feedbackForm = nullptr;
  // What the scene hands the application manager.
  SaveUserDataScript* saveScript = nullptr;
  GameBackPressedTwice* backTwice = nullptr;
};
GameScreenParts BuildGameScreen();
// The review of the last game over the game screen's root; hidden until asked for.
GameReviewFrame* BuildReviewFrame(host::GameObject* gameRoot);

struct SettingsScreenParts {
  SettingsScreen* screen = nullptr;
  host::Button* back = nullptr;
  // Each option row is a button; its switch shows the state.
  Switch* music = nullptr;
  Switch* sounds = nullptr;
  Switch* explanationCard = nullptr;
  Switch* fullScreen = nullptr;
  // The interface language's row and the language's name on it.
  host::Button* language = nullptr;
  host::Text* languageName = nullptr;
  host::Button* feedback = nullptr;
  host::Button* resetProgress = nullptr;
  vornix::Modal* resetModal = nullptr;
  host::Button* resetConfirm = nullptr;
  host::Button* resetCancel = nullptr;
  vornix::feedback::FeedbackFrame* feedbackFrame = nullptr;
};
SettingsScreenParts BuildSettingsScreen();

struct StatsScreenParts {
  vornix::Screen* screen;
  PlayerStatsView* view;
  host::Button* back;
};
StatsScreenParts BuildStatsScreen();
// The game-over frame's share button, below its result card, and the card's "Logo" region that
// the shared picture shows.
host::Button* AddShareButton(vornix::screens::GameOverFrame* frame, host::GameObject* card);

// The toast's look: a dark rounded panel in the band the screens keep free of text.
host::Prefab ToastTemplate();

}  // namespace brainory::screens
