// SPDX-License-Identifier: MIT
#pragma once
// The command-line options every window program shares, parsed with CLI11:
//   --offscreen  --frames=N  --screenshot=FILE  --width=W --height=H  --no-audio  --assets=DIR
#include <string>
#include <string_view>

#include "host/sdl/sdl_platform.h"

namespace CLI {
class App;
}

namespace host::sdl {

struct WindowRun {
  Options window;
  long frames = -1;  // below 0: until the window closes
  std::string screenshot;
  std::string assets;
};

void AddWindowOptions(CLI::App& app, WindowRun& run);
// After parsing: the assets root, no sound offscreen, and one frame offscreen unless --frames says.
void ApplyWindowOptions(WindowRun& run);
// Writes the last drawn frame as PNG; false (said on stderr) when it could not be written.
bool WriteScreenshot(SdlPlatform& platform, const std::string& path, std::string_view program);
// Runs what is left of --frames after framesRun frames (until the window closes without it),
// then writes --screenshot when one was asked for. False when the screenshot failed.
bool FinishRun(Engine& engine, SdlPlatform& platform, const WindowRun& run, long framesRun, std::string_view program);

}  // namespace host::sdl
