// SPDX-License-Identifier: MIT
// The game screen's costs: one headless frame of the game's scene in the middle of a round (alone,
// and against four bots with the players' row), the same frame drawn by the software renderer at 540 x 960, and loading the player's progress
// file as it grows with finished games.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/scene/game_scene.h"
#include "app/scene/names.h"
#include "core/content/save_load.h"
#include "core/game/bot_service.h"
#include "core/services/dependency_service.h"
#include "core/services/settings.h"
#include "core/ui/screen_navigator.h"
#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/assets.h"
#include "host/scene/input.h"
#include "host/sdl/sdl_platform.h"
#include "tests/support/paths.h"
#include "tests/support/played_history.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60;

// The build's shipped assets and a throwaway persistent folder, as a first start sees them.
struct Folders {
  fs::path data = fs::temp_directory_path() / ("brainory-bench-" + std::to_string(::getpid()));
  Folders() {
    host::Log::SetConsoleEnabled(false);
    vornix::DependencyService::Cleanup();
    fs::remove_all(data);
    host::Assets::SetRoot(fixtures::AssetsDir());
    vornix::SaveLoad::Configure({host::Assets::Root(), data, false, {}, "r2tu6wyhe3gxms9c"});
  }
  ~Folders() {
    vornix::DependencyService::Cleanup();
    fs::remove_all(data);
  }
};

// Loads the scene, then starts a game of text answers without a time limit (the round stays in
// its middle however long the benchmark runs), its first question half a minute in.
template <class Step>
bool StartRound(brainory::GameScene& scene, Step frame) {
  for (int i = 0; i < 120 && !scene.manager->LoadingDone(); ++i) frame();
  if (scene.manager->LoadingFailed()) return false;
  std::shared_ptr<vornix::TaxonomyItem> item;
  for (auto& t : scene.manager->globalStore->taxonomy->items)
    if (t->name == "Флаги стран") item = std::make_shared<vornix::TaxonomyItem>(*t);
  if (!item) return false;
  item->time = 0;
  scene.manager->Navigator()->PushScreen(brainory::names::kGame, true);
  scene.session->SetInputKind(vornix::game::InputKind::Text);
  scene.session->InitGame(item, 0);
  scene.session->StartGame();
  for (int i = 0; i < 60; ++i) frame();
  scene.session->RoundDuration(host::TimeSpan::FromSeconds(30));
  return scene.session->game && !scene.session->Paused();
}

void BM_HeadlessGameFrameMidRound(benchmark::State& state) {
  Folders folders;
  host::headless::HeadlessHost host;
  host::Screen::SetMatch(host::Screen::CanvasMatch::Height);
  brainory::GameScene scene = brainory::BuildGameScene(std::make_shared<brainory::RunContext>());
  if (!StartRound(scene, [&] { host.Frame(); })) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) host.Frame();
  state.counters["components"] = static_cast<double>(host.GetScene().ComponentCount());
  state.counters["drawn"] = static_cast<double>(host.LastDrawList().items.size());
}
BENCHMARK(BM_HeadlessGameFrameMidRound)->Unit(benchmark::kMicrosecond);

// The quick game's frame: four bots counting down to their answers and the row of five players,
// each with a mark and a trail of a few points, the round without a time limit.
template <typename Frame>
bool StartBotRound(brainory::GameScene& scene, Frame frame) {
  for (int i = 0; i < 120 && !scene.manager->LoadingDone(); ++i) frame();
  auto bots = vornix::DependencyService::GetInstance<vornix::game::BotService>();
  auto* screen = scene.session.get();
  scene.manager->PlayWithBot();
  if (!bots || bots->bots.size() != 4 || !screen->game) return false;
  screen->category->time = 0;
  for (int i = 0; i < 60; ++i) frame();
  // Moves ahead for the trails, then every bot armed far beyond the benchmark's run.
  for (auto& bot : bots->bots) {
    for (int q = 0; q < 2; ++q) {
      vornix::multiplayer::MessageGameMove move{screen->questions[static_cast<std::size_t>(q)]->id, q == 0, 0, 500,
                                                host::TimeSpan::FromSeconds(4)};
      screen->RemotePlayerMove(bot.profile->id(), move);
    }
    bot.questionIndex = 2;
    bot.timeToNextAnswer = bot.lastTimeToAnswer = host::TimeSpan::FromSeconds(1e6);
  }
  screen->RoundDuration(host::TimeSpan::FromSeconds(30));
  for (int i = 0; i < 60; ++i) frame();
  return true;
}

void BM_HeadlessBotGameFrameMidRound(benchmark::State& state) {
  Folders folders;
  host::headless::HeadlessHost host;
  host::Screen::SetMatch(host::Screen::CanvasMatch::Height);
  brainory::GameScene scene = brainory::BuildGameScene(std::make_shared<brainory::RunContext>());
  if (!StartBotRound(scene, [&] { host.Frame(); })) {
    state.SkipWithError("the bot game did not start");
    return;
  }
  auto* screen = scene.session.get();
  for (auto _ : state) host.Frame();
  if (screen->roundIndex() != 0 || screen->RemotePlayers().size() != 4) state.SkipWithError("the round did not hold");
  state.counters["components"] = static_cast<double>(host.GetScene().ComponentCount());
  state.counters["drawn"] = static_cast<double>(host.LastDrawList().items.size());
}
BENCHMARK(BM_HeadlessBotGameFrameMidRound)->Unit(benchmark::kMicrosecond);

// Frames of the game's scene drawn by the software renderer at 540 x 960, once `start` has
// brought it to the round measured.
template <typename Start>
void OffscreenFrames(benchmark::State& state, Start start) {
  Folders folders;
  host::sdl::Options options;
  options.offscreen = true;
  options.audio = false;
  options.width = 540;
  options.height = 960;
  host::sdl::SdlPlatform platform(options);
  if (!platform.Ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  host::Engine engine(platform, "Game");
  host::Screen::SetMatch(host::Screen::CanvasMatch::Height);
  brainory::GameScene scene = brainory::BuildGameScene(std::make_shared<brainory::RunContext>());
  if (!start(scene, [&] { engine.Frame(kFrame); })) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) engine.Frame(kFrame);
}

void BM_OffscreenGameFrameMidRound(benchmark::State& state) {
  OffscreenFrames(state, [](brainory::GameScene& scene, auto frame) { return StartRound(scene, frame); });
}
BENCHMARK(BM_OffscreenGameFrameMidRound)->Unit(benchmark::kMillisecond);

void BM_OffscreenBotGameFrameMidRound(benchmark::State& state) {
  OffscreenFrames(state, [](brainory::GameScene& scene, auto frame) { return StartBotRound(scene, frame); });
}
BENCHMARK(BM_OffscreenBotGameFrameMidRound)->Unit(benchmark::kMillisecond);

// A progress file of n finished games, played and saved as the game does (sessions of ten
// games, each earlier session read back as a start reads it); then its load, as start-up does
// it: the file read and the progress made from it.
void BM_LoadUserData(benchmark::State& state) {
  Folders folders;
  int games = static_cast<int>(state.range(0));
  if (!vornix::SaveLoad::SaveUserData(*fixtures::PlayedHistory(fixtures::LoadPacks(), games))) {
    state.SkipWithError("the progress was not written");
    return;
  }
  auto file = vornix::SaveLoad::PersistentPath("userData.gd");
  auto paths = vornix::nrbf::ThisThreadReadPaths();
  for (auto _ : state) {
    std::shared_ptr<vornix::game::UserData> loaded;
    auto load = vornix::SaveLoad::LoadUserData(loaded);
    if (!loaded || loaded->PlayedGames() != games) state.SkipWithError("the progress did not load back");
    benchmark::DoNotOptimize(load);
  }
  state.counters["file_KiB"] = static_cast<double>(fs::file_size(file)) / 1024;
  state.counters["one_pass"] = static_cast<double>(vornix::nrbf::ThisThreadReadPaths().onePass - paths.onePass) /
                               static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadUserData)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
