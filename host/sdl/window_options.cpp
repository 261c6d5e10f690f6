// SPDX-License-Identifier: MIT
#include "host/sdl/window_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <vector>

#include "host/scene/assets.h"
#include "host/scene/pictures.h"

namespace host::sdl {

// Binds the shared command-line options to a WindowRun, settles the defaults that depend on them,
// and finishes a run with an optional screenshot. AddWindowOptions keeps references into run, so
// that object must outlive parsing. ApplyWindowOptions comes after parsing and before the platform
// is built from run.window. FinishRun then drives the remaining frames and leaves the last one to
// WriteScreenshot.
void AddWindowOptions(CLI::App& app, WindowRun& run) {
  const char* group = "Window";
  app.add_flag("--offscreen", run.window.offscreen, "draw into memory with the software renderer, no window")->group(group);
  app.add_option("--frames", run.frames, "stop after N frames (default: until the window closes; 1 offscreen)")
      ->group(group)
      ->type_name("N");
  app.add_option("--screenshot", run.screenshot, "write the last frame as PNG")->group(group)->type_name("FILE");
  app.add_option("--width", run.window.width, "window width in pixels")
      ->group(group)
      ->type_name("W")
      ->capture_default_str()
      ->check(CLI::Range(1, 16384).description(""));
  app.add_option("--height", run.window.height, "window height in pixels")
      ->group(group)
      ->type_name("H")
      ->capture_default_str()
      ->check(CLI::Range(1, 16384).description(""));
  app.add_flag_callback("--no-audio", [&run] { run.window.audio = false; }, "keep sound off")->group(group);
  app.add_option("--assets", run.assets, "the shipped assets folder (default: BRAINORY_ASSETS_ROOT, else the installed data folder or the build tree's)")
      ->group(group)
      ->type_name("DIR");
}

void ApplyWindowOptions(WindowRun& run) {
  if (!run.assets.empty()) Assets::SetRoot(run.assets);
  if (run.window.offscreen) {
    run.window.audio = false;
    // A negative count sets no limit, and offscreen there is no window to close, so the run gets
    // one here. An explicit 0 stays 0.
    if (run.frames < 0) run.frames = 1;
  }
}

bool WriteScreenshot(SdlPlatform& platform, const std::string& path, std::string_view program) {
  auto shot = platform.CaptureScreen();
  // A failed capture becomes empty bytes, so it ends in the same error branch as a failed write.
  auto png = shot ? EncodePng(*shot) : std::vector<std::uint8_t>{};
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (png.empty() || !out) {
    std::cerr << program << ": could not write " << path << "\n";
    return false;
  }
  return true;
}

bool FinishRun(Engine& engine, SdlPlatform& platform, const WindowRun& run, long framesRun, std::string_view program) {
  // With --frames=10 and one frame already run, 9 remain. With --frames=0 the difference is -1,
  // which RunLoop would take as no limit, so it is raised to 0.
  RunLoop(engine, platform, run.frames < 0 ? -1 : std::max(0L, run.frames - framesRun));
  return run.screenshot.empty() || WriteScreenshot(platform, run.screenshot, program);
}

}  // namespace host::sdl
