#include "app/scene/game_scene.h"

#include "app/scene/names.h"
#include "app/scene/theme.h"
#include "core/services/q_language_service.h"
#include "core/ui/q_navigator.h"
#include "host/scene/audio.h"
#include "host/scene/camera.h"
#include "host/scene/scene.h"

namespace brainory {

namespace {

template <class F>
void OnClick(host::Button* button, F&& action) {
  button->onClick += std::forward<F>(action);
}

}  // namespace

GameScene BuildGameScene() {
  GameScene g;
  host::Scene::BuildScope scope(*host::Scene::Active());

  host::GameObject* camera = host::GameObject::Create("Main Camera");
  auto* cam = camera->AddComponent<host::Camera>();
  cam->backgroundColor = theme::kPrimaryDark;
  camera->AddComponent<host::AudioSource>();

  host::GameObject* managerObj = host::GameObject::Create(names::kManager);
  auto* manager = managerObj->AddComponent<Manager>();
  auto* toasts = managerObj->AddComponent<vornix::QToastrManager>();
  toasts->toastTemplate = screens::ToastTemplate();
  managerObj->AddComponent<host::AudioSource>();
  auto* flow = managerObj->AddComponent<GameFlow>();
  auto* settingsFunction = managerObj->AddComponent<SettingsFunction>();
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
  auto about = screens::BuildAboutScreen(manager->version);
  // Until start-up gathers them at the origin, the screens stand side by side, out of each
  // other's view: the camera sees the loading page alone.
  float x = 0;
  for (vornix::QScreen* s : std::initializer_list<vornix::QScreen*>{loading.screen, main.screen, categories.screen, input.screen,
                                                                     levels.screen, game.screen, settings.screen,
                                                                     about.screen}) {
    s->Owner()->Transform().localPosition = {x, 0, 0};
    x += 3000;
  }
  manager->LoadingPage = loading.screen;
  manager->MainPage = main.screen;
  g.loading = loading.screen;
  g.main = main.screen;
  g.categories = categories.screen;
  g.input = input.screen;
  g.levels = levels.screen;
  g.game = game.screen;
  g.settings = settings.screen;
  g.categoryPager = categories.pager;
  g.levelList = levels.list;

  flow->categories = categories.list;
  flow->inputChoice = input.choice;
  flow->levels = levels.list;
  flow->game = game.screen;

  host::Ref<Manager> m(manager);
  host::Ref<GameFlow> f(flow);
  host::Ref<vornix::QToastrManager> t(toasts);
  auto back = [m] {
    if (m) m->GoBack();
  };

  // The main page.
  OnClick(main.play, [f] { if (f) f->OpenCategories(); });
  OnClick(main.quickGame, [m] { if (m) m->PlayWithBot_WithImitation(); });
  OnClick(main.stats, [t] { if (t) t->Show(vornix::Tr("main.stats_soon"), 2); });
  host::Ref<vornix::QScreen> settingsScreen(settings.screen);
  OnClick(main.settings, [m, settingsScreen] {
    if (m && m->Navigator()) m->Navigator()->PushScreen(settingsScreen.get(), true);
  });
  OnClick(main.exit, [m] { if (m) m->ExitApp(); });

  // The categories, filled each time they show, a page at a time.
  host::Ref<vornix::quiz::QC_TaxonomyList> list(categories.list);
  host::Ref<QC_PagedPanel> pager(categories.pager);
  categories.screen->OnShow2 += [list, pager] {
    if (list) list->FillList();
    if (pager) pager->Refresh();
  };
  OnClick(categories.back, back);
  OnClick(pager->prev.get(), [pager] { if (pager) pager->PrevPage(); });
  OnClick(pager->next.get(), [pager] { if (pager) pager->NextPage(); });

  // The choice of input.
  OnClick(input.back, back);
  for (int v = 0; v < 3; ++v)
    if (auto* option = input.choice->options[static_cast<std::size_t>(v)].get())
      OnClick(option, [f, v] { if (f) f->SelectInput(static_cast<AnswerInput>(v)); });

  // The levels, refreshed each time they show (new stars after a game).
  host::Ref<vornix::quiz::QC_TaxonomyLevelsList> levelList(levels.list);
  host::Ref<host::Text> levelTitle(levels.title);
  host::Ref<host::GameObject> levelPager(levels.pager);
  levels.screen->OnShow2 += [levelList, levelTitle, levelPager] {
    if (!levelList) return;
    levelList->RefreshLastList();
    if (levelTitle && levelList->m_lastAssignTaxonomy) levelTitle->SetText(levelList->m_lastAssignTaxonomy->name);
    if (levelPager) levelPager->SetActive(levelList->mLastPage() > 0);
  };
  OnClick(levels.back, back);
  OnClick(levels.prev, [levelList] { if (levelList) levelList->PrevPage(); });
  OnClick(levels.next, [levelList] { if (levelList) levelList->NextPage(); });

  // The game screen and its game-over frame.
  host::Ref<QS_GameScreenPlaceholder> gameScreen(game.screen);
  OnClick(game.back, back);
  OnClick(game.win, [gameScreen] { if (gameScreen) gameScreen->FinishExample(true); });
  OnClick(game.lose, [gameScreen] { if (gameScreen) gameScreen->FinishExample(false); });
  OnClick(game.nextLevel, [gameScreen] { if (gameScreen) gameScreen->NextLevel(); });
  OnClick(game.repeat, [gameScreen] { if (gameScreen) gameScreen->RestartGame(); });
  OnClick(game.menu, [f] { if (f) f->BackToLevels(); });

  // Settings.
  OnClick(settings.back, back);
  host::Ref<SettingsFunction> sf(settingsFunction);
  OnClick(settings.fullScreen, [sf] { if (sf) sf->ToggleFullscreen(); });

  AddSocial(g, main, about);
  return g;
}

}  // namespace brainory
