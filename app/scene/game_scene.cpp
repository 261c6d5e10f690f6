// SPDX-License-Identifier: MIT
#include "app/scene/game_scene.h"

#include <filesystem>

#include "app/audio/game_music.h"
#include "app/components/on_app_minimize_to_main_menu.h"
#include "app/review/review_recorder.h"
#include "app/scene/names.h"
#include "app/scene/theme.h"
#include "app/stats/player_stats.h"
#include "core/services/language.h"
#include "core/ui/screen_navigator.h"
#include "host/scene/assets.h"
#include "host/scene/audio.h"
#include "host/scene/camera.h"
#include "host/scene/input.h"
#include "host/scene/scene.h"

namespace brainory {

namespace {

// Assembles the whole game scene and connects it. The context and language come first, then the
// camera and the manager object with its components, then the screens, whose builders return their
// parts; after that the manager, the flow and the returned GameScene are given those parts, and
// clicks and events are tied to them. The handlers mostly capture Ref handles and test them when
// they run, since they outlive this build. OnClick adds its action to those a button already has
// and does not replace them.
template <class F>
void OnClick(host::Button* button, F&& action) {
  button->onClick += std::forward<F>(action);
}

// The background music when the build ships a track; without it the music switch is silent.
std::shared_ptr<host::AudioClip> MusicTrack() {
  auto path = host::Assets::Resolve("sounds/music.wav");
  return path && std::filesystem::exists(*path) ? host::AudioClip::Load("music") : nullptr;
}

}  // namespace

GameScene BuildGameScene(std::shared_ptr<RunContext> context) {
  // A caller may pass no context; the new one is handed back in the result.
  if (!context) context = std::make_shared<RunContext>();
  // The screens show their texts as they are built: in the language the player chose.
  std::string chosen = PlayerPreferences::ChosenLanguage();
  // An empty choice means that the player has not picked a language, so the one from the settings
  // is used.
  context->UseLanguage(chosen.empty() ? context->SettingLanguage() : chosen);
  GameScene g;
  g.context = context;
  // Held until the function returns, so everything created below is made within it. There has to
  // be an active scene, as the pointer is dereferenced.
  host::Scene::BuildScope scope(*host::Scene::Active());

  host::GameObject* camera = host::GameObject::Create("Main Camera");
  auto* cam = camera->AddComponent<host::Camera>();
  cam->backgroundColor = theme::kPrimaryDark;
  auto* musicPlayer = camera->AddComponent<host::AudioSource>();
  musicPlayer->clip = MusicTrack();
  musicPlayer->loop = true;

  host::GameObject* managerObj = host::GameObject::Create(names::kManager);
  auto* manager = managerObj->AddComponent<Manager>(context->Settings());
  auto* toasts = managerObj->AddComponent<vornix::ToastManager>();
  toasts->toastTemplate = screens::ToastTemplate();
  auto* effects = managerObj->AddComponent<host::AudioSource>();
  auto* flow = managerObj->AddComponent<GameFlow>();
  auto* settingsFunction = managerObj->AddComponent<SettingsFunction>();
  auto* minimize = managerObj->AddComponent<OnAppMinimizeToMainMenu>();
  auto* playerSettings = managerObj->AddComponent<PlayerSettings>();
  playerSettings->music = managerObj->AddComponent<GameMusic>();
  playerSettings->effects = effects;
  playerSettings->settingsFunction = settingsFunction;
  playerSettings->appManager = manager;
  // Captures the shared pointer by value, which keeps the context alive for as long as the setting
  // can be changed.
  playerSettings->useLanguage = [context](const std::string& code) { context->UseLanguage(code); };
  g.playerSettings = playerSettings;
  g.manager = manager;
  g.flow = flow;
  g.toasts = toasts;

  auto loading = screens::BuildLoadingPage();
  auto main = screens::BuildMainPage();
  auto categories = screens::BuildCategoryScreen();
  auto input = screens::BuildInputScreen();
  auto levels = screens::BuildLevelScreen();
  auto game = screens::BuildGameScreen();
  auto settings = screens::BuildSettingsScreen();
  auto stats = screens::BuildStatsScreen();
  // Reads the version from the manager, which is one reason why the manager is made before the
  // screens.
  auto about = screens::BuildAboutScreen(manager->version);
  // Until start-up gathers them at the origin, the screens stand side by side, out of each
  // other's view: the camera sees the loading page alone.
  float x = 0;
  // The step of 3000 is well over the 1080 canvas width. Loading must stay first in this list to
  // stand at 0; the main page is then at 3000 and the about screen, the ninth, at 24000.
  for (vornix::Screen* s : std::initializer_list<vornix::Screen*>{loading.screen, main.screen, categories.screen, input.screen,
                                                                     levels.screen, game.screen, settings.screen, stats.screen,
                                                                     about.screen}) {
    s->Owner()->Transform().localPosition = {x, 0, 0};
    x += 3000;
  }
  manager->loadingPage = loading.screen;
  manager->mainPage = main.screen;
  // The quick game's imitated search shows in the race's search modal.
  manager->modalFind = main.findGame;
  manager->gameScreen = game.screen;
  manager->gameSession = game.session;
  minimize->gameScreen = game.screen;
  game.saveScript->manager = manager;
  game.backTwice->appManager = manager;
  g.loading = loading.screen;
  g.main = main.screen;
  g.categories = categories.screen;
  g.input = input.screen;
  g.levels = levels.screen;
  g.game = game.screen;
  g.session = game.session;
  g.players = game.players;
  // The explanation card follows the player's setting.
  host::Ref<vornix::screens::GameScreen> explaining(game.screen);
  // Set only now because the game screen did not exist when the settings component was made.
  playerSettings->applyExplanationCard = [explaining](bool on) {
    if (explaining) explaining->SetShowExplanation(on);
  };
  g.gameOver = game.gameOver;
  g.settings = settings.screen;
  g.stats = stats.screen;
  g.statsView = stats.view;
  g.resetModal = settings.resetModal;
  g.feedback = settings.feedbackFrame;
  g.categoryPager = categories.pager;
  g.levelList = levels.list;

  flow->categories = categories.list;
  flow->inputChoice = input.choice;
  flow->levels = levels.list;
  flow->game = game.session;

  host::Ref<Manager> m(manager);
  host::Ref<GameFlow> f(flow);
  host::Ref<vornix::ToastManager> t(toasts);
  // One handler shared by the back buttons below, so going back is decided in the manager and not
  // by each screen.
  auto back = [m] {
    if (m) m->GoBack();
  };

  // The main page.
  OnClick(main.play, [f] { if (f) f->OpenCategories(); });
  OnClick(main.quickGame, [m] { if (m) m->PlayWithBotAfterSearch(); });
  host::Ref<vornix::Screen> statsScreen(stats.screen);
  OnClick(main.stats, [m, statsScreen] {
    // The navigator is asked for at the click, and a click while there is none does nothing.
    if (m && m->Navigator()) m->Navigator()->PushScreen(statsScreen.get(), true);
  });
  host::Ref<vornix::Screen> settingsScreen(settings.screen);
  OnClick(main.settings, [m, settingsScreen] {
    if (m && m->Navigator()) m->Navigator()->PushScreen(settingsScreen.get(), true);
  });
  OnClick(main.exit, [m] { if (m) m->ExitApp(); });

  // The categories, filled each time they show, a page at a time.
  host::Ref<vornix::screens::CategoryList> list(categories.list);
  host::Ref<PagedPanel> pager(categories.pager);
  // The list must be filled before the pager refreshes, because the pager works on the panel that
  // the list fills.
  categories.screen->OnShow2 += [list, pager] {
    if (list) list->FillList();
    if (pager) pager->Refresh();
  };
  OnClick(categories.back, back);
  OnClick(pager->prev.get(), [pager] { if (pager) pager->PrevPage(); });
  OnClick(pager->next.get(), [pager] { if (pager) pager->NextPage(); });

  // The choice of input.
  OnClick(input.back, back);
  // The position of an option is cast straight to an InputKind, so the options must stand in the
  // order of its values. An option that was not set is skipped.
  for (int v = 0; v < 3; ++v)
    if (auto* option = input.choice->options[static_cast<std::size_t>(v)].get())
      OnClick(option, [f, v] { if (f) f->SelectInput(static_cast<InputKind>(v)); });

  // The levels, refreshed each time they show (new stars after a game).
  host::Ref<vornix::screens::LevelList> levelList(levels.list);
  host::Ref<host::Text> levelTitle(levels.title);
  host::Ref<host::GameObject> levelPager(levels.pager);
  levels.screen->OnShow2 += [levelList, levelTitle, levelPager] {
    if (!levelList) return;
    // Refreshed before the lines below read the category and the last page. Without a category the
    // title keeps its text. Pages count from 0, so a last page of 0 means a single page, and the
    // pager is hidden.
    levelList->RefreshLastList();
    if (levelTitle && levelList->category) levelTitle->SetText(levelList->category->name);
    if (levelPager) levelPager->SetActive(levelList->LastPage() > 0);
  };
  OnClick(levels.back, back);
  OnClick(levels.prev, [levelList] { if (levelList) levelList->PrevPage(); });
  OnClick(levels.next, [levelList] { if (levelList) levelList->NextPage(); });

  // The game screen and its game-over frame, which shows when a game ends and goes when the
  // next one starts.
  host::Ref<vornix::game::GameSession> session(game.session);
  host::Ref<vornix::screens::GameOverFrame> gameOver(game.gameOver);
  game.session->AfterGameOver += [gameOver] {
    if (gameOver) gameOver->ShowAni();
  };
  game.session->AfterGameStart += [gameOver] {
    // The first game starts with the frame still hidden; the check keeps a closing animation from
    // running on it.
    if (gameOver && gameOver->Owner()->ActiveSelf()) gameOver->HideAni();
  };
  // The review of the game just over, and the report of a question from it or from the card.
  host::Ref<GameReviewFrame> review(game.reviewFrame);
  host::Ref<FeedbackForm> report(game.feedbackForm);
  host::Ref<ReviewRecorder> recorder(game.screen->GetComponent<ReviewRecorder>());
  OnClick(game.review, [review, recorder] {
    // A click while the review is open is ignored, so it is not filled again under the reader. It
    // is filled before it is shown.
    if (!review || !recorder || review->Owner()->ActiveSelf()) return;
    review->Fill(recorder->Review());
    review->FrameShowAni();
  });
  game.reviewFrame->OnReport += [report](std::shared_ptr<vornix::Question> question) {
    if (report && question) report->OpenReport(*question);
  };
  host::Ref<vornix::screens::ExplanationCard> explanation(game.screen->explanationCard.get());
  OnClick(game.cardReport, [session, explanation, report] {
    // The question is taken at the moment of the click and is null without a session, a game or a
    // current question. Hold comes last in the test, so the card is held only when there is a
    // report form to open, and the form opens only if the hold succeeds.
    auto question = session && session->game ? session->game->CurrentQuestion() : nullptr;
    // The game waits on the card while the player writes.
    if (question && explanation && report && explanation->Hold()) report->OpenReport(*question);
  });
  // Races and bot games keep their pace: their card is not held.
  host::Ref<host::GameObject> cardReport(game.cardReport->Owner());
  game.session->OnRoundOver += [session, cardReport](vornix::game::AnswerResult) {
    // Set at the end of each round and not once, because the same button serves all kinds of game:
    // hidden in a race, it has to come back in the next solo one.
    if (session && cardReport) cardReport->SetActive(!session->isMultiplayer && !session->isPlayWithBots);
  };
  host::Ref<vornix::feedback::FeedbackFrame> gameLetter(game.feedback);
  // A second handler on the same event: a review or letter left open belongs to the previous game
  // and would cover the new one.
  game.session->AfterGameStart += [review, gameLetter] {
    if (review && review->Owner()->ActiveSelf()) review->FrameHide();
    if (gameLetter && gameLetter->Owner()->ActiveSelf()) gameLetter->FrameHide();
  };
  g.review = game.reviewFrame;
  g.questionReport = game.feedbackForm;
  OnClick(game.back, back);
  OnClick(game.nextLevel, [session] { if (session) session->NextLevel(); });
  OnClick(game.repeat, [session] { if (session) session->RestartGame(); });
  OnClick(game.menu, [f] { if (f) f->BackToLevels(); });

  // Stats, computed afresh each time they show.
  host::Ref<PlayerStatsView> statsView(stats.view);
  stats.screen->OnShow2 += [m, statsView] {
    // Until the store and the user data are there, the view is left as it is.
    if (!m || !statsView || !m->globalStore || !m->userData()) return;
    statsView->Show(ComputePlayerStats(*m->userData(), *m->globalStore->taxonomy));
  };
  OnClick(stats.back, back);

  // Settings: each row toggles its option; the switches show what is kept.
  OnClick(settings.back, back);
  host::Ref<PlayerSettings> ps(playerSettings);
  host::Ref<Switch> music(settings.music), sounds(settings.sounds), card(settings.explanationCard),
      fullScreen(settings.fullScreen);
  host::Ref<host::Text> languageName(settings.languageName);
  // Reads each value back from where it is kept and holds no state of its own. It runs on every
  // change and also when the screen shows, so changes made while the screen was closed appear too.
  // Full screen is asked of the host, not of the preferences, because the window's actual state is
  // what counts.
  auto showSwitches = [ps, music, sounds, card, fullScreen, languageName] {
    if (!ps) return;
    if (music) music->SetOn(ps->MusicOn());
    if (sounds) sounds->SetOn(ps->Preferences().sounds);
    if (card) card->SetOn(ps->Preferences().explanationCard);
    if (fullScreen) fullScreen->SetOn(host::Screen::FullScreen());
    if (languageName) languageName->SetText(vornix::Tr("settings.language." + PlayerSettings::Language()));
  };
  playerSettings->OnChanged += showSwitches;
  settings.screen->OnShow2 += showSwitches;
  // Relies on the layout of the settings screen: a switch must be a direct child of the row that
  // carries the button.
  auto rowOf = [](Switch* s) { return s->Owner()->Parent()->GetComponent<host::Button>(); };
  // The row asks for the opposite of the current value and does not move the switch itself; that
  // is left to showSwitches, so a switch cannot disagree with the setting.
  OnClick(rowOf(settings.music), [ps] { if (ps) ps->SetMusic(!ps->MusicOn()); });
  OnClick(rowOf(settings.sounds), [ps] { if (ps) ps->SetSounds(!ps->Preferences().sounds); });
  OnClick(rowOf(settings.explanationCard), [ps] { if (ps) ps->SetExplanationCard(!ps->Preferences().explanationCard); });
  OnClick(rowOf(settings.fullScreen), [ps] { if (ps) ps->ToggleFullScreen(); });
  OnClick(settings.language, [ps] { if (ps) ps->SetLanguage(PlayerSettings::NextLanguage()); });

  host::Ref<vornix::feedback::FeedbackFrame> feedback(settings.feedbackFrame);
  OnClick(settings.feedback, [feedback] { if (feedback) feedback->Show(); });

  host::Ref<vornix::Modal> resetModal(settings.resetModal);
  OnClick(settings.resetProgress, [m, resetModal] {
    if (m && m->Navigator()) m->Navigator()->PushModal(resetModal.get(), true);
  });
  // Confirming and cancelling close the modal in the same way.
  auto closeReset = [m, resetModal] {
    if (m && m->Navigator()) m->Navigator()->PopModal(resetModal.get(), true);
  };
  // The progress is reset before the modal closes, and the toast comes last so that it reports
  // something already done.
  settings.resetModal->OnConfirm2 += [ps, t, closeReset] {
    if (ps) ps->ResetProgress();
    closeReset();
    if (t) t->Show(vornix::Tr("reset.done"), 2);
  };
  settings.resetModal->OnCancel2 += closeReset;
  // The buttons only tell the modal what was chosen; the work hangs on its two events above, so
  // any other way of confirming gets the same result.
  OnClick(settings.resetConfirm, [resetModal] { if (resetModal) resetModal->Confirm(); });
  OnClick(settings.resetCancel, [resetModal] { if (resetModal) resetModal->Cancel(); });

  // These two come last because they take the result and the screens' parts, which must be filled
  // in by then.
  AddSocial(g, main, about);
  AddRace(g, main, game);
  return g;
}

}  // namespace brainory
