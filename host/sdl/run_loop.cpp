// SPDX-License-Identifier: MIT
#include <SDL.h>

#include <algorithm>

#include "host/scene/input.h"
#include "host/sdl/sdl_platform.h"

namespace host::sdl {

// A negative maxFrames means no limit. Returns the number of frames run.
long RunLoop(Engine& engine, SdlPlatform& platform, long maxFrames) {
  long frames = 0;
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  bool fixed = platform.Offscreen();
  while (!Application::QuitRequested() && (maxFrames < 0 || frames < maxFrames)) {
    Uint64 now = SDL_GetPerformanceCounter();
    // A stall counts as at most 0.1 s: after a 3 s pause the scene advances by 0.1.
    double dt = std::min(0.1, static_cast<double>(now - last) / static_cast<double>(freq));
    last = now;
    // The first frame has no predecessor to measure, and offscreen runs use a fixed step so timing
    // doesn't depend on the machine.
    engine.Frame(frames == 0 || fixed ? 1.0 / 60 : dt);
    frames++;
    if (fixed) continue;
    // Without vsync (software renderers, virtual displays) keep to about 60 frames a second.
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
    if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
  }
  engine.Quit();
  return frames;
}

}  // namespace host::sdl
