#pragma once
// One builder per screen of the game's scene. Each lays its objects out on the reference canvas
// and attaches the components; what the buttons lead to is bound by the scene (game_scene.cpp).
#include "app/components/game_flow.h"
#include "app/components/input_choice.h"
#include "app/components/paged_panel.h"
#include "app/feedback/feedback_form.h"
#include "app/review/qc_game_review.h"
#include "app/settings/qc_switch.h"
#include "app/settings/qs_settings.h"
#include "app/startup/loading_page.h"
#include "app/stats/qc_player_stats_view.h"
#include "core/quiz/qc_taxonomy_levels_list.h"
#include "core/quiz/frame_game_over.h"
#include "core/quiz/qc_taxonomy_list.h"
#include "core/quiz/q_modal_mp_find_game.h"
#include "core/quiz/qc_remote_players_avatar_manager.h"
#include "core/quiz/qs_screen_quiz_game_v1.h"
#include "core/ui/q_modal.h"
#include "core/ui/q_screen.h"
#include "core/ui/q_toastr_manager.h"

namespace brainory::screens {

struct LoadingScreen {
  vornix::QScreen* screen;
  QC_LoadingPage* page;
};
LoadingScreen BuildLoadingPage();

struct MainScreen {
  vornix::QScreen* screen = nullptr;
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
  vornix::quiz::QModal_MP_findGame* findGame = nullptr;
};
MainScreen BuildMainPage();
// The frame of a race's search: its status text and a cancel button, hidden until a search.
vornix::quiz::QModal_MP_findGame* BuildFindGameModal(host::GameObject* screen);

struct AboutScreen {
  vornix::QScreen* screen;
  host::Button* back;
  host::Button* store;
};
// About the game: its version and who made its pictures.
AboutScreen BuildAboutScreen(const std::string& version);

struct CategoryScreen {
  vornix::QScreen* screen;
  vornix::quiz::QC_TaxonomyList* list;
  QC_PagedPanel* pager;
  host::Button* back;
};
CategoryScreen BuildCategoryScreen();

struct InputScreen {
  vornix::QScreen* screen;
  QC_InputChoice* choice;
  host::Button* back;
};
InputScreen BuildInputScreen();

struct LevelScreen {
  vornix::QScreen* screen;
  vornix::quiz::QC_TaxonomyLevelsList* list;
  host::Text* title;
  host::Button* back;
  host::Button* prev;
  host::Button* next;
  host::GameObject* pager;
};
LevelScreen BuildLevelScreen();

struct GameScreen {
  vornix::quiz::QS_Screen_QuizGame_v1* screen = nullptr;
  vornix::quiz::FrameGameOver* gameOver = nullptr;
  host::Button* back = nullptr;
  host::Button* nextLevel = nullptr;
  host::Button* repeat = nullptr;
  host::Button* menu = nullptr;
  // Shown while the player waits for the others.
  host::GameObject* waiting = nullptr;
  // The row of players of a race or a bot game.
  vornix::QC_RemotePlayersAvatarManager* players = nullptr;
  // The game-over frame's way to the review, and the review over the screen.
  host::Button* review = nullptr;
  QC_GameReview* reviewFrame = nullptr;
  // The explanation card's report of its question, and the letter it opens.
  host::Button* cardReport = nullptr;
  vornix::feedback::QFeedbackFrame* feedback = nullptr;
  QC_FeedbackForm* feedbackForm = nullptr;
};
GameScreen BuildGameScreen();
// The review of the last game over the game screen's root; hidden until asked for.
QC_GameReview* BuildReviewFrame(host::GameObject* gameRoot);

struct SettingsScreen {
  QS_Settings* screen = nullptr;
  host::Button* back = nullptr;
  // Each option row is a button; its switch shows the state.
  QC_Switch* music = nullptr;
  QC_Switch* sounds = nullptr;
  QC_Switch* explanationCard = nullptr;
  QC_Switch* fullScreen = nullptr;
  // The interface language's row and the language's name on it.
  host::Button* language = nullptr;
  host::Text* languageName = nullptr;
  host::Button* feedback = nullptr;
  host::Button* resetProgress = nullptr;
  vornix::QModal* resetModal = nullptr;
  host::Button* resetConfirm = nullptr;
  host::Button* resetCancel = nullptr;
  vornix::feedback::QFeedbackFrame* feedbackFrame = nullptr;
};
SettingsScreen BuildSettingsScreen();

struct StatsScreen {
  vornix::QScreen* screen;
  QC_PlayerStatsView* view;
  host::Button* back;
};
StatsScreen BuildStatsScreen();
// The game-over frame's share button, below its result card, and the card's "Logo" region that
// the shared picture shows.
host::Button* AddShareButton(vornix::quiz::FrameGameOver* frame, host::GameObject* card);

// The toast's look: a dark rounded panel in the band the screens keep free of text.
host::Prefab ToastTemplate();

}  // namespace brainory::screens
