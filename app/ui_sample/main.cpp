// SPDX-License-Identifier: MIT
// brainory_ui_sample: the UI sample scene in a window. --help lists the options; --at=STATE
// first plays a fixed-step script: slide (the second screen mid-slide), toast (a toast on the
// main screen) or modal (the modal open).
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "app/ui_sample/ui_sample.h"
#include "core/ui/screen_navigator.h"
#include "host/scene/engine.h"
#include "host/sdl/window_options.h"

namespace {

constexpr double kStep = 1.0 / 60;

// Brings the scene to the asked state with fixed 1/60 s frames, so screenshots repeat exactly.
// The frames it ran.
int PlayScript(host::Engine& engine, brainory::UiSample& sample, const std::string& at) {
  int ran = 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i, ++ran) engine.Frame(kStep);
  };
  frames(2);
  if (at == "slide") {
    sample.manager->Navigator()->PushScreen(sample.second.get(), true);
    // The slide starts two diagonals off, so the screen comes into view only in its last
    // quarter: 16 frames in, it covers about half of the main screen.
    frames(16);
  } else if (at == "toast") {
    sample.toasts->Show(brainory::UiSampleNames::kToastText);
    frames(20);  // past the toast's fade-in
  } else if (at == "modal") {
    sample.manager->Navigator()->PushModal(sample.modal.get(), true);
    frames(12);
  }
  return ran;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("The UI framework's sample scene: two screens, a modal, a toast and back-twice");
  host::sdl::WindowRun run;
  run.window.title = "Brainory UI";
  host::sdl::AddWindowOptions(app, run);
  std::string at;
  app.add_option("--at", at, "play a fixed-step script first")->check(CLI::IsMember({"slide", "toast", "modal"}));
  CLI11_PARSE(app, argc, argv);
  host::sdl::ApplyWindowOptions(run);

  host::sdl::SdlPlatform platform(run.window);
  if (!platform.Ok()) return 1;
  host::Engine engine(platform, "UiSample");
  brainory::UiSample sample = brainory::BuildUiSample();
  engine.Frame(kStep);
  brainory::StartUiSample(sample);
  long ran = 1;
  if (!at.empty()) ran += PlayScript(engine, sample, at);
  // A script's last frame is the picture asked for, unless more frames were.
  host::sdl::WindowRun rest = run;
  if (!at.empty() && run.frames <= 1) rest.frames = ran;
  return host::sdl::FinishRun(engine, platform, rest, ran, "brainory_ui_sample") ? 0 : 1;
}
