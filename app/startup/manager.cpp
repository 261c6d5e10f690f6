// SPDX-License-Identifier: MIT
#include "app/startup/manager.h"

#include "app/scene/names.h"

#include <cctype>
#include <filesystem>

#include "app/play_games/google_play_services.h"
#include "core/content/save_load.h"
#include "core/content/tools_formats.h"
#include "core/game/bot_service.h"
#include "core/game/quiz_score_strategy.h"
#include "core/multiplayer/race_manager.h"
#include "core/multiplayer/socket_room_client.h"
#include "core/multiplayer/varnel_play_games_platform.h"
#include "core/net/quiz_server.h"
#include "core/net/report_queue.h"
#include "core/screens/category_list.h"
#include "core/screens/game_screen.h"
#include "core/screens/list_cells.h"
#include "core/services/dependency_service.h"
#include "core/services/language.h"
#include "core/services/settings.h"
#include "core/ui/frame.h"
#include "core/ui/scene_helpers.h"
#include "core/ui/screen_navigator.h"
#include "core/ui/toast_manager.h"
#include "host/base/log.h"
#include "host/base/random.h"
#include "host/base/type_name.h"
#include "host/scene/camera.h"
#include "host/scene/controls.h"
#include "host/scene/input.h"
#include "host/scene/layout.h"
#include "host/scene/scene.h"
#include "platform/android/android_bridge.h"
#include "platform/device/device_info.h"

namespace brainory {

namespace {

using vornix::DependencyService;
using vornix::Settings;

// The keys of the loading page's step names.
constexpr const char* kStepTitles[] = {"loading.step0", "loading.step1", "loading.step2", "loading.step3", "loading.step4",
                                       "loading.step5", "loading.step6", "loading.step7", "loading.step8", "loading.step9"};
// A first start unpacks the pictures, which takes a moment longer.
constexpr const char* kUnpackTitle = "loading.unpack";
// Starts the game step by step behind a loading page, then keeps its screens fitted and offers the
// quick game, the store links and the way out. Start launches LoadingRoutine, which makes the
// store, registers the services, loads packs and progress, and only then initialises and shows the
// screens. Services are shared through the registry, and steps wrapped in Try end the start-up on
// an error page when they throw. Callbacks that may come late hold a Ref to the manager and check
// it before use.
constexpr int kSteps = static_cast<int>(std::size(kStepTitles));

// Package ids and host names go into links: only their plain characters are taken.
bool PlainName(const std::string& s, bool allowHyphen) {
  // An empty setting is refused here, so no link is built without its id or host.
  if (s.empty()) return false;
  // Read as unsigned char because std::isalnum is undefined for negative values, which a plain
  // char outside ASCII can have.
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '.' && c != '_' && !(allowHyphen && c == '-')) return false;
  return true;
}

}  // namespace

std::string Manager::LoadFailureText(const std::string& what) {
  return vornix::Tr("loading.failed", what);
}

Manager::Manager(Settings runSettings) : settings(std::move(runSettings)), version(BRAINORY_VERSION) {}

std::string Manager::BackendUrl() const { return settings.Get(Settings::BackendUrl); }

// Null until InitStore has made the store, so callers from before that step have to check it.
std::shared_ptr<vornix::game::UserData> Manager::userData() const {
  return globalStore ? globalStore->userData : nullptr;
}

void Manager::Awake() {
  GameManagerBase::Awake();
  RegisterAsGameManager();
  PackageName = settings.Get(Settings::PackageId);
}

void Manager::Start() {
  GameManagerBase::Start();
  if (auto* page = loadingPage.get()) {
    page->Owner()->SetActive(true);
    // The loading page shows before the screens are fitted: it is fitted on its own first.
    FitFrame(page, host::Camera::Aspect());
    // The camera is brought to wherever the loading page lies in the scene, 2 units off along z.
    if (auto* cam = host::Camera::Main())
      cam->Owner()->Transform().SetWorldPosition(page->Transform().WorldPosition() + host::Vector3{0, 0, -2});
  }
  if (!Toasts()) host::Log::Warning("Manager: no toast manager on " + Owner()->Path());
  // Started last, when the page is already active, fitted and in front of the camera.
  StartRoutine(LoadingRoutine());
}

// Runs one loading step and turns an exception into the error page. It cannot end the routine
// itself, so the caller must co_return on false, or later steps would work on data that was not
// loaded.
template <class F>
bool Manager::Try(const char* whatKey, F&& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    std::string what = vornix::Tr(whatKey);
    host::Log::Error(std::string("Manager: loading stopped at ") + what + ": " + e.what());
    loadingFailed_ = true;
    // Done means that loading has ended, not that it went well; loadingFailed_ tells the two
    // apart.
    loadingDone_ = true;
    if (auto* page = loadingPage ? loadingPage->GetComponent<LoadingPage>() : nullptr) page->ShowError(LoadFailureText(what));
    return false;
  }
}

// The step's name on the loading page; a developer hold keeps it there.
void Manager::ShowStep(const std::string& titleKey, int step) {
  // The bar's fraction is step / 9 for the ten titles: step 0 gives 0 and step 4 about 0.44. Both
  // sides are made float because an integer division would give 0 for each step below 9.
  if (auto* page = loadingPage ? loadingPage->GetComponent<LoadingPage>() : nullptr)
    page->ShowStep(vornix::Tr(titleKey), static_cast<float>(step) / static_cast<float>(kSteps - 1));
}

// Runs the whole start-up in an order where each step relies on the ones before it: the store, the
// packs, the progress, multiplayer, the screens, and sign-in at the end. A step that fails in Try
// leaves through co_return, so the main page is not shown and the timers do not start.
host::Routine Manager::LoadingRoutine() {
  // The first frame shows the loading page alone. Then each step has a frame of its own: its
  // name is drawn first, the work follows at that frame's end.
  ShowStep(kStepTitles[0], 0);
  co_await host::NextFrame();
  // The wait ends as soon as the hold names another step, so a hold of 3 lets steps 0 to 2 pass
  // and stays at step 3 until it is changed.
  co_await host::WaitUntil([this] { return DevHoldLoadingAtStep != 0; });
  co_await host::EndOfFrame();
  watcher_ = Watcher();

  ShowStep(kStepTitles[1], 1);
  co_await host::WaitUntil([this] { return DevHoldLoadingAtStep != 1; });
  co_await host::EndOfFrame();
  // Has to come before the loads below, which all go through globalStore.
  InitStore();

  ShowStep(kStepTitles[2], 2);
  co_await host::WaitUntil([this] { return DevHoldLoadingAtStep != 2; });
  co_await host::EndOfFrame();
  watcher_.Tick("->Init game");

  ShowStep(kStepTitles[3], 3);
  co_await host::WaitUntil([this] { return DevHoldLoadingAtStep != 3; });
  co_await host::EndOfFrame();
  // Comes before the pictures because NeedRegenerate, read just below, belongs to this pack.
  if (!Try("loading.what.pack_info", [&] { globalStore->packInfo->Load(); })) co_return;

  // A first start (or a content change) unpacks the pictures: say so while it runs.
  bool unpack = globalStore->packInfo->NeedRegenerate ||
                !std::filesystem::exists(vornix::SaveLoad::PersistentPath(vornix::ImagePack::mapFileName));
  // Both titles stand for step 4, so the bar moves on the same way whether or not the pictures are
  // unpacked.
  ShowStep(unpack ? kUnpackTitle : kStepTitles[4], 4);
  co_await host::WaitUntil([this] { return DevHoldLoadingAtStep != 4; });
  co_await host::EndOfFrame();
  if (!Try("loading.what.categories", [&] { globalStore->taxonomy->Load(); })) co_return;
  globalStore->imgPack->Load();

  ShowStep(kStepTitles[5], 5);
  co_await host::WaitUntil([this] { return DevHoldLoadingAtStep != 5; });
  co_await host::EndOfFrame();
  watcher_.Tick("->Taxonomy and ImgPack");

  ShowStep(kStepTitles[6], 6);
  co_await host::WaitUntil([this] { return DevHoldLoadingAtStep != 6; });
  co_await host::EndOfFrame();
  if (!Try("loading.what.questions", [&] { globalStore->questionsBase->Load(); })) co_return;
  watcher_.Tick("->Questions");

  ShowStep(kStepTitles[7], 7);
  co_await host::WaitUntil([this] { return DevHoldLoadingAtStep != 7; });
  co_await host::EndOfFrame();

  ShowStep(kStepTitles[8], 8);
  co_await host::WaitUntil([this] { return DevHoldLoadingAtStep != 8; });
  co_await host::EndOfFrame();
  watcher_.Tick("->Load user data");
  // From here userDataLoad tells how the read went; ShowStartupNotices uses it once the main page
  // is up.
  globalStore->LoadUserData();
  watcher_.Tick("->All corutines completed");
  // Placed before Initialize, so the room client and the race manager are already in the registry
  // when the screens are set up.
  ActivateMultiplayer();
  if (!Try("loading.what.screens", [&] { Initialize(); })) co_return;
  OnGameManagerLoaded();
  // The screens are put away and fitted to the window before ShowMainPage brings one of them back.
  HideScreens();
  FixScreenRatioAuto();
  host::Input::SetMultiTouchEnabled(false);
  OnLoadComplete();
  // Started only now: the check opens the main page whenever no screen is active, which would cut
  // into the loading.
  InvokeRepeating([this] { UpdateEverySecond(); }, 0, 1);
  if (auto* cam = host::Camera::Main()) cam->clearFlags = host::Camera::ClearFlags::SolidColor;
  ShowMainPage();
  if (devOnStartEnabled) DevOnStart();
  ShowStartupNotices();
  SendKeptReports();

  // Lets the frame with the main page finish before sign-in begins.
  co_await host::EndOfFrame();
  SignInToPlayGames();
  watcher_.Tick("->Play services");
  if (auto* label = Owner()->GetScene()->Find(names::kVersionNumber, true); label && label->GetComponent<host::Text>())
    label->GetComponent<host::Text>()->SetText(version);
  else
    host::Log::Error("Manager: no text \"" + std::string(names::kVersionNumber) + "\" for the version");
  watcher_.End();
  // Set at the very end, so whoever waits for it finds the screens shown and the version text
  // handled.
  loadingDone_ = true;
  host::Log::Info("Start-up times: " + watcher_.Result(false));
}

// Puts a service in the registry under type T and notes its name. T can be given as an interface,
// and lookups by that interface then find the concrete object.
template <class T>
void Manager::Register(const char* name, std::shared_ptr<T> instance) {
  DependencyService::Register<T>(std::move(instance));
  registrations_.emplace_back(name);
}

void Manager::NotThereYet(const char* service, const char* comesWith) {
  missing_.emplace_back(service);
  host::Log::Info(std::string("Manager: ") + service + " is not registered yet (" + comesWith + ")");
}

void Manager::InitStore() {
  // Comes first because the registrations below hand out the store's own pointers, which the later
  // loads fill in place.
  globalStore = std::make_unique<GlobalStore>();
  deviceUniqueIdentifier = platform::DeviceUniqueIdentifier(vornix::SaveLoad::Roots().persistentData);
  Register("QPackInfo", globalStore->packInfo);
  Register("QQuestionsPack", globalStore->questionsBase);
  Register("QTaxonomyPack", globalStore->taxonomy);
  Register("QImgPack", globalStore->imgPack);
  if (auto* toasts = Toasts()) {
    // The toast manager is a scene component: the registry must not keep it alive.
    DependencyService::RegisterLive<vornix::ToastManager>(
        std::shared_ptr<vornix::ToastManager>(toasts->shared_from_this(), toasts));
    registrations_.emplace_back("QToastrManager");
  }
  auto quizServer = std::make_shared<vornix::QuizServer>();
  // Only a setting with a value replaces the address the server object already has.
  if (std::string url = BackendUrl(); !url.empty()) quizServer->BackendUrl = url;
  Register("QQuizServer", quizServer);
  Register("ReportQueue", std::make_shared<vornix::feedback::ReportQueue>(
                              vornix::SaveLoad::PersistentPath(vornix::feedback::ReportQueue::kFileName)));
  // One object is registered twice, under its interface and under its own type, so both lookups
  // reach the same state.
  Register<vornix::game::LevelOpening>("ILevelOpenSystem", globalStore->levelOpenSystem);
  Register("QLevelOpenSystem", globalStore->levelOpenSystem);
  Register<vornix::game::ScoreStrategy>("ICalcScoreStrategy", std::make_shared<vornix::game::QuizScoreStrategy>());
  auto bots = std::make_shared<vornix::game::BotService>();
  bots->picturesKeyPrefix = kBotPicturesPrefix;
  Register("QBotService", bots);
}

// Every race runs over the game's own relay.
void Manager::ActivateMultiplayer() {
  auto* client = Owner()->AddComponent<vornix::multiplayer::SocketRoomClient>();
  client->relayPort = settings.GetInt(Settings::RelayPort, 8000);
  client->relayHost = settings.Get(Settings::RelayHost, "127.0.0.1");
  host::Log::Info("Select multiplayer client");
  // The client is a scene component: the registry must not keep it alive.
  DependencyService::RegisterLive<vornix::multiplayer::iigoogleplay::RoomClient>(
      std::shared_ptr<vornix::multiplayer::iigoogleplay::RoomClient>(client->shared_from_this(), client));
  registrations_.emplace_back("IQRealTimeMultiplayerClient");
  auto& platform = vornix::multiplayer::VarnelPlayGamesPlatform::Instance();
  // The platform object is reached through a static Instance and may outlive this manager, so the
  // identity function holds a Ref and answers -1 with an empty id once the manager has gone.
  host::Ref<Manager> self(this);
  platform->identity = [self]() -> std::pair<int, std::string> {
    if (auto* m = self.get()) return {m->randomInstanceNumber(), m->deviceUniqueIdentifier};
    return {-1, {}};
  };
  Register<host::ISocialPlatform>("ISocialPlatform", platform);
  if (auto* session = gameSession.get()) {
    // The race holds the session as long as the session's object lives.
    std::shared_ptr<vornix::game::RaceGame> game(session->shared_from_this(), session);
    // Held as a Ref for the same reason: the race manager may report after the toasts have gone.
    host::Ref<vornix::ToastManager> toasts(Toasts());
    raceManager = std::make_shared<vornix::multiplayer::RaceManager>(game, [toasts](const std::string& text) {
      if (auto* t = toasts.get()) t->Show(text);
    });
    Register<vornix::game::RaceLink>("IQRaceManager", raceManager);
  } else {
    host::Log::Error("Manager: no game session plays races: no race manager");
  }
}

// Hands the sign-in to the GooglePlayServices component and returns; the answer comes through the
// callback. The player is told the outcome either way, but OnSignedIn follows only a success.
void Manager::SignInToPlayGames() {
  auto* services = GetComponent<GooglePlayServices>();
  if (!services) {
    host::Log::Warning("Manager: no GooglePlayServices on " + Owner()->Path() + "; nobody signs in");
    return;
  }
  host::Ref<Manager> self(this);
  services->StartFromManager([self](bool success) {
    auto* m = self.get();
    if (!m) return;
    if (auto* toasts = m->Toasts()) toasts->Show(vornix::Tr("startup.play_games", success ? "True" : "False"));
    if (success) m->OnSignedIn();
  });
}

void Manager::ShowStartupNotices() {
  const auto& load = globalStore->userDataLoad;
  // A normal read, a first start included, needs no notice; one is shown only when a progress file
  // was set aside.
  if (!load.ProgressSetAside()) return;
  auto* toasts = Toasts();
  if (!toasts) return;
  toasts->Show(vornix::Tr(load.status == vornix::UserDataLoadStatus::Damaged ? kProgressDamaged : kProgressUnreadable), 5);
}

void Manager::SendKeptReports() {
  if (auto queue = DependencyService::GetInstance<vornix::feedback::ReportQueue>()) queue->SendKept();
}

// The imitated search waits this long twice, so it lasts 4 seconds with NDEBUG defined and 1
// second without it.
double Manager::ImitationStepSeconds() {
#ifdef NDEBUG
  return 2;
#else
  return 0.5;
#endif
}

// Starts a quick text game against bots. Everything it needs is checked before the session is
// touched, so a missing part leaves the session as it was.
void Manager::PlayWithBot() {
  auto taxonomy = DependencyService::GetInstance<vornix::TaxonomyPack>();
  auto bots = DependencyService::GetInstance<vornix::game::BotService>();
  auto* screen = gameScreen.get();
  auto* session = gameSession.get();
  if (!taxonomy || taxonomy->items.empty() || !bots || !screen || !session) {
    host::Log::Error("Manager > PlayWithBot: no categories, bot service or game screen");
    return;
  }
  // With a single category the draw is skipped and index 0 is taken, as there is no second one to
  // choose.
  int first = taxonomy->items.size() > 1 ? host::Random::Range(0, 2) : 0;
  auto& chosen = taxonomy->items[static_cast<std::size_t>(first)];
  if (!chosen) return;
  // The game changes the question count, hearts and time, so it works on a copy; setting them on
  // the registry's category would alter every later game in it.
  auto copy = std::make_shared<vornix::TaxonomyItem>(vornix::Tools::DeepClone(*chosen));
  copy->qcount = 10;
  copy->hearts = 0;
  copy->time = 30;
  session->category = copy;
  session->difficulty = 0;
  session->inputKind = vornix::game::InputKind::Text;
  session->InitGame(copy, 1);
  screen->ShowAni();
  // The bots join after InitGame and before StartGame, so the game begins with its opponents
  // already in it.
  bots->RegisterGame(session, kQuickGameBots, true);
  session->StartGame();
}

void Manager::PlayWithBotAfterSearch() {
  // A second press ends the search under way; otherwise both would run out and each start a game.
  StopRoutine(imitation_);
  imitation_ = StartRoutine(ImitatedSearch());
}

// Shows the find-game modal through two timed messages and then starts the bot game. Closing the
// modal meanwhile sets imitationClosed_, which is looked at after each wait, so the routine runs
// to its end without starting anything.
host::Routine Manager::ImitatedSearch() {
  auto* modal = modalFind.get();
  if (!modal) {
    host::Log::Warning("Manager: no find-game modal; the quick game starts at once");
    PlayWithBot();
    co_return;
  }
  modal->FrameShowAni();
  // A modal closed during the search, even while it slides away, starts nothing.
  imitationClosed_ = false;
  imitationCancel_ = modal->OnHide.Listen([this] { imitationClosed_ = true; });
  modal->SetText(vornix::Tr(kImitationSearching));
  co_await host::WaitSeconds(ImitationStepSeconds());
  // Looked up again after the wait, because the modal may have gone in the meantime.
  if (auto* m = modalFind.get(); m && !imitationClosed_) m->SetText(vornix::Tr(kImitationSession));
  co_await host::WaitSeconds(ImitationStepSeconds());
  // Listening stops before the game starts, so a later hide of the modal no longer reaches this
  // search.
  imitationCancel_.Reset();
  // The flag catches a modal that has been told to hide but is still active; the second test
  // catches one that was removed or switched off without that event.
  if (!imitationClosed_ && modalFind && modalFind->Owner()->ActiveSelf()) PlayWithBot();
}

void Manager::HideScreens() {
  for (auto& ref : Screens()) {
    vornix::Screen* screen = ref.get();
    if (!screen) continue;
    // Every screen is moved to the same origin, wherever it was laid out in the scene, so
    // whichever is shown next is in place.
    screen->Owner()->Transform().localPosition = {0, 0, 0};
    // The search skips inactive objects, so it runs while the screen is still active.
    auto frames = screen->Owner()->GetComponentsInChildren<vornix::Frame>(false);
    screen->Owner()->SetActive(false);
    for (auto* frame : frames) frame->FrameHide();
  }
}

void Manager::ShowMainPage() {
  auto* main = mainPage.get();
  if (!main) {
    host::Log::Error("Manager: no main page");
    return;
  }
  main->Owner()->Transform().localPosition = {0, 0, 0};
  main->GoTo();
  main->Show();
}

// Brings the player back when nothing is on show: one active screen is enough to leave things
// alone, otherwise the history is cleared and the main page pushed, so back does not lead to the
// lost screens.
void Manager::UpdateEverySecond() {
  for (auto& ref : Screens())
    if (auto* s = ref.get(); s && s->Owner()->ActiveSelf()) return;
  NavigatorHistoryClear();
  if (auto* nav = Navigator()) nav->PushScreen(mainPage.get(), true);
}

void Manager::FixScreenRatioAuto() {
  // Remembered so that Update can tell when the window's shape has changed since the last fit.
  fittedAspect_ = host::Camera::Aspect();
  FixScreenRatio(fittedAspect_);
}

void Manager::Update() {
  GameManagerBase::Update();
  // The fit runs only in a frame where the aspect differs, as FixScreenRatioAuto stores the new
  // value at once. Until the manager is initialised the screens are left alone.
  if (isInitialized && fittedAspect_ > 0 && host::Camera::Aspect() != fittedAspect_) FixScreenRatioAuto();
}

void Manager::FitFrame(vornix::Frame* frame, float ratio) {
  // Written as a negated comparison so that a ratio that is not a number is refused along with
  // zero and negative ones.
  if (!frame || !frame->scaleAspectRatioWidth || !(ratio > 0)) return;
  auto& t = frame->Transform();
  // The height stays and the width follows it: a frame 900 high at a ratio of 1.5 becomes 1350
  // wide.
  t.SetSizeWithCurrentAnchors(host::Axis::Horizontal, t.Height() * ratio);
}

void Manager::FixScreenRatio(float ratio) {
  for (auto& ref : Screens()) {
    vornix::Screen* screen = ref.get();
    if (!screen) continue;
    FitFrame(screen, ratio);
    // The search includes inactive objects, because most screens are hidden when this runs. It may
    // also return the screen itself, which has been fitted already and is skipped.
    for (auto* frame : screen->Owner()->GetComponentsInChildren<vornix::Frame>(true))
      if (frame != screen) FitFrame(frame, ratio);
  }
}

void Manager::FixScreenRatioAutoWithWaitSec() {
  Invoke([this] { FixScreenRatioAuto(); }, 1);
}

// Gives the signed-in player's profile as a new object built from the current values, or the
// offline profile when there is no social platform or nobody is signed in.
std::shared_ptr<host::IUserProfile> Manager::GetMyUserProfile() {
  host::ISocialPlatform* social = host::Social::Active();
  if (!social || !social->localUser().authenticated()) return OfflineUserProfile();
  host::ILocalUser& user = social->localUser();
  return std::make_shared<host::UserProfile>(user.userName(), user.id(), false, host::UserState::Online, user.image());
}

void Manager::TrimCategoryList() {
  vornix::Screen* screen = GetScreen(names::kCategories);
  auto* list = screen ? screen->Owner()->GetComponentInChildren<vornix::screens::CategoryList>(true) : nullptr;
  if (!list || !list->panel) {
    host::Log::Warning("Manager: no category list to trim");
    return;
  }
  int i = 0;
  for (auto* cell : vornix::SceneHelpers::Children<vornix::screens::CategoryCell>(list->panel.get())) {
    // Full transparency hides the subtitle while its object stays active.
    if (auto* subtitle = cell->subtitle.get()) subtitle->color = {0, 0, 0, 0};
    // Cells count from 0: the first three lose only their subtitle, the fourth and fifth also
    // their picture and their press and take a flat shape, and those from the sixth on are hidden.
    if (i == 3 || i == 4) {
      if (auto* button = cell->GetComponent<host::Button>()) button->interactable = false;
      if (auto* image = cell->image.get()) image->Owner()->SetActive(false);
      if (auto* fitter = cell->GetComponent<host::AspectRatioFitter>()) fitter->aspectRatio = 5.3f;
    } else if (i >= 5) {
      cell->Owner()->SetActive(false);
    }
    ++i;
  }
}

std::string Manager::GetStoreUrlApp() const {
  if (!vornix::SaveLoad::IsAndroid()) return {};
  // A hyphen is refused here, as Android package names do not allow one; the store host below may
  // have it.
  if (!PlainName(PackageName, false)) {
    host::Log::Error("Manager: the package id setting is not a package id");
    return {};
  }
  return "market://details?id=" + PackageName;
}

std::string Manager::GetStoreUrlDesktop() const {
  if (vornix::SaveLoad::IsAndroid()) return {};
  std::string url = settings.Get(Settings::StorePageUrl);
  if (url.empty()) return {};
  if (url.rfind("https://", 0) != 0 || url.find_first_of(" \r\n\"<>") != std::string::npos) {
    host::Log::Error("Manager: the store page setting is not an https link");
    return {};
  }
  return url;
}

std::string Manager::GetStoreUrlWeb() const {
  if (!vornix::SaveLoad::IsAndroid()) return {};
  std::string host = settings.Get(Settings::StoreWebHost);
  // Both parts are checked before joining, so neither can bring in a slash, a question mark or
  // another character that would change the link's shape.
  if (!PlainName(PackageName, false) || !PlainName(host, true)) {
    host::Log::Error("Manager: the package id or store host setting is not a plain name");
    return {};
  }
  return "https://" + host + "/store/apps/details?id=" + PackageName;
}

// On Android the game goes to the background with its task kept, so the player can come back to
// it; elsewhere the application quits.
void Manager::ExitApp() {
  if (vornix::SaveLoad::IsAndroid())
    platform::android::CurrentActivity().Call("moveTaskToBack", true);
  else
    host::Application::Quit();
}

}  // namespace brainory
