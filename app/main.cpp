// SPDX-License-Identifier: MIT
// brainory: the game in its window. --help lists every option.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/devtools/race_hooks.h"
#include "app/devtools/sample_screens.h"
#include "app/devtools/trace.h"
#include "app/scene/game_scene.h"
#include "app/scene/names.h"
#include "core/content/save_load.h"
#include "core/services/command_line.h"
#include "core/services/settings.h"
#include "host/base/log.h"
#include "host/base/random.h"
#include "host/scene/assets.h"
#include "host/scene/input.h"
#include "host/scene/scene.h"
#include "host/sdl/window_options.h"
#include "platform/apk/packaged_assets.h"

namespace {

namespace fs = std::filesystem;
// Reads the options, settles the settings and asset folders, then builds the platform, the engine
// and the game scene and runs them. The order matters: settings are final before the run context
// and the save roots are made from them, and the engine exists before the scene is built.
// Development helpers are attached to the finished scene when their options ask for them. With
// --screen the game is first stepped by hand, in steps of this many seconds, until the sample
// stands ready; FinishRun then takes over, told how many frames have already run.
constexpr double kStep = 1.0 / 60;

// A sample runs in folders of its own, removed at the end: the player's progress stays untouched.
struct SampleFolders {
  // Empty in an ordinary run, which makes the destructor leave the disk alone.
  fs::path root;
  ~SampleFolders() {
    std::error_code ec;
    // The error_code form reports a failure without throwing, which a destructor must not do.
    if (!root.empty()) fs::remove_all(root, ec);
  }
};

fs::path MakeTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "brainory-sample-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place, so the pattern must be a writable string
  // and holds the folder's path afterwards. An empty path tells main that it failed.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Brainory, a quiz game: categories, levels with stars, timed questions");
  host::sdl::WindowRun run;
  run.window.title = "Brainory";
  host::sdl::AddWindowOptions(app, run);
  std::string screen;
  std::string samples;
  // The same list feeds the help text and the check below, so a new sample appears in both.
  for (auto& s : brainory::SampleScreens()) samples += "\n  " + s.name + ": " + s.about;
  app.add_option("--screen", screen, "open a screen with sample data (nothing is saved):" + samples)
      ->type_name("NAME")
      ->check([](const std::string& v) {
        // For CLI11 an empty string means the value is accepted; other text is the error shown to
        // the user.
        for (auto& s : brainory::SampleScreens())
          if (s.name == v) return std::string();
        return "no sample screen " + v;
      });
  bool trace = false, quitWhenReady = false, version = false;
  app.add_flag("--trace", trace,
               "print each screen shown and where its buttons are (window pixels); in a game, each question, "
               "a waiting explanation and the end, with theirs");
  app.add_flag("--quit-when-ready", quitWhenReady, "quit once the main page's first frame is drawn");
  app.add_flag("--version", version, "print the version and quit");
  // Races played by a script: for tests and demonstrations; the player sees the same game.
  bool raceStatus = false;
  std::string raceAnswers, raceShots;
  double quitAfterRace = -1;
  app.add_flag("--race-status", raceStatus, "print a line on stdout for each step of a race (\"race ...\")");
  app.add_option("--race-answers", raceAnswers,
                 "start a race from the main page and answer its questions in turn: R<ms> the right answer, W<ms> a "
                 "wrong one, once the question has run that many milliseconds, T none (e.g. R2550,W1921,T)")
      ->type_name("SCRIPT")
      ->check([](const std::string& v) { return brainory::ParseAnswerScript(v) ? std::string() : "a bad answer script: " + v; });
  app.add_option("--quit-after-race", quitAfterRace, "quit this many seconds after a race ends")->type_name("SECONDS");
  app.add_option("--race-shots", raceShots, "write pictures of a race at its first wait and its end: PREFIX-mid.png, PREFIX-end.png")
      ->type_name("PREFIX");
  // Takes the parser too, so it has to be made before the command line is parsed.
  vornix::SettingsFlags settingsFlags(app, host::Assets::Root() / "settings.json");
  // Returns from main by itself on --help or a bad option, before any folder or window is made.
  CLI11_PARSE(app, argc, argv);
  if (version) {
    std::cout << "brainory " << BRAINORY_VERSION << std::endl;
    return 0;
  }
  // Noted before ApplyWindowOptions can put in a frame count of its own; afterwards a default
  // could not be told from the user's number.
  bool framesGiven = run.frames >= 0;
  host::sdl::ApplyWindowOptions(run);
  // Offscreen runs stop after one frame unless told; this one stops itself once ready.
  if (quitWhenReady && !framesGiven) run.frames = -1;

  vornix::Settings settings = settingsFlags.Load();
  // A folder given on the command line wins over the one in the settings.
  if (run.assets.empty() && !settings.Get(vornix::Settings::AssetsFolder).empty())
    host::Assets::SetRoot(settings.Get(vornix::Settings::AssetsFolder));
  // Declared before the platform and the engine, so it is destroyed after them: the sample's
  // folder outlives whatever still uses it.
  SampleFolders sample;
  if (!screen.empty()) {
    sample.root = MakeTempFolder();
    if (sample.root.empty()) {
      std::cerr << "brainory: cannot make a folder for the sample\n";
      return 1;
    }
    // Has to be set before the run context and the save roots are made from these settings, or the
    // sample would write into the player's own data folder.
    settings.Set(std::string(vornix::Settings::PersistentFolder), (sample.root / "data").string());
    settings.Set(std::string(vornix::Settings::Platform), "desktop");
    // A sample draws the same questions and pictures every time (the package's screenshots).
    host::Random::InitState(1);
    host::PrivateRandom::SeedFromNowOn(1);
  }
  // The one object the run starts from: it owns the settings and the interface language.
  auto context = std::make_shared<brainory::RunContext>(settings);
  auto roots = vornix::SaveLoad::RootsFromSettings(context->Settings(), host::Assets::Root());
  if (screen == "loading-error") {
    // The real failure: a shipped category pack that is not one.
    roots.shippedAssets = sample.root / "shipped";
    // Made first because copying does not create missing parent folders.
    fs::create_directories(roots.shippedAssets);
    fs::copy_file(host::Assets::Root() / "packInfo.compiled", roots.shippedAssets / "packInfo.compiled");
    fs::copy(host::Assets::Root() / "I18n", roots.shippedAssets / "I18n", fs::copy_options::recursive);
    std::ofstream(roots.shippedAssets / "cat.compiled") << "not a pack";
  }
  vornix::SaveLoad::Configure(roots);
  if (roots.android) platform::RegisterJarScheme();

  host::sdl::SdlPlatform platform(run.window);
  if (!platform.Ok()) return 1;
  host::Engine engine(platform, "Brainory");
  // The screens widen and narrow with the window's shape; the canvas height fills it.
  host::Screen::SetMatch(host::Screen::CanvasMatch::Height);
  brainory::GameScene scene = brainory::BuildGameScene(context);
  {
    // The helpers point at parts of the scene, so they are added once BuildGameScene has returned
    // them.
    host::Scene::BuildScope scope(engine.GetScene());
    auto* tools = host::GameObject::Create("Program");
    if (trace) {
      auto* t = tools->AddComponent<brainory::TraceScreens>();
      t->manager = scene.manager;
      t->pixelRatio = platform.PixelRatio();
      auto* g = tools->AddComponent<brainory::TraceGame>();
      g->screen = scene.game;
      g->session = scene.session;
      g->gameOver = scene.gameOver;
      g->pixelRatio = platform.PixelRatio();
    }
    if (quitWhenReady) tools->AddComponent<brainory::QuitWhenReady>()->manager = scene.manager;
    if (raceStatus) {
      auto* status = tools->AddComponent<brainory::RaceStatus>();
      status->manager = scene.manager;
      status->game = scene.session;
    }
    // One component serves all three options. The delay starts at -1, so 0 counts as given and
    // means quitting right at the race's end.
    if (!raceAnswers.empty() || quitAfterRace >= 0 || !raceShots.empty()) {
      auto* player = tools->AddComponent<brainory::RaceAutoplay>();
      player->manager = scene.manager;
      player->game = scene.session;
      player->view = scene.game;
      // The option's check has already turned away a bad script; this second parse fetches its
      // value. If it yields nothing, the answers keep their default.
      if (auto script = brainory::ParseAnswerScript(raceAnswers)) player->answers = *script;
      player->quitAfterSeconds = quitAfterRace;
      player->screenshotPrefix = raceShots;
    }
  }

  // Counts the frames stepped here across all the loops below, for FinishRun.
  long ran = 0;
  if (!screen.empty()) {
    brainory::PrepareSample(scene, screen);
    // Loading, in fixed steps, until it is done or held on the loading page.
    for (int i = 0; i < 600 && !scene.manager->LoadingDone() && scene.manager->DevHoldLoadingAtStep < 0; ++i, ++ran)
      engine.Frame(kStep);
    // Another 12 frames, 0.2 seconds, before the sample is applied.
    for (int i = 0; i < 12; ++i, ++ran) engine.Frame(kStep);
    if (brainory::ApplySample(scene, screen)) {
      for (int i = 0; i < 30; ++i, ++ran) engine.Frame(kStep);  // past the slides
      brainory::FinishSample(scene, screen);
      // Plays the sample for its own length: 2 seconds take about 120 frames, 0 seconds none.
      for (double played = 0; played < brainory::SampleSeconds(screen); played += kStep, ++ran) engine.Frame(kStep);
      for (int i = 0; i < 30; ++i, ++ran) engine.Frame(kStep);
    }
    // The frame count is a total that includes the frames run above, so it must exceed them. After
    // 80 frames, no count or a count of 50 becomes 81, while 200 stays.
    if (run.frames < 0 || run.frames <= ran) run.frames = ran + 1;
  }
  return host::sdl::FinishRun(engine, platform, run, ran, "brainory") ? 0 : 1;
}
