// SPDX-License-Identifier: MIT
// The SDL backend in a browser page: the frame loop on the page's animation frames, and the
// canvas fitted to the page.
#include "host/sdl/browser.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "host/base/log.h"
#include "host/scene/input.h"
#include "host/sdl/sdl_platform.h"

namespace host::sdl {

namespace {

EM_JS(int, PageWidth, (), { return window.innerWidth; });
EM_JS(int, PageHeight, (), { return window.innerHeight; });
// The page may listen: the time of the first frame, for the load time from navigation.
EM_JS(void, ReportFirstFrame, (), {
  if (typeof Module !== 'undefined' && Module.onFirstFrame) Module.onFirstFrame(performance.now());
});

struct PageShape {
  SDL_Window* window = nullptr;
  double aspect = 9.0 / 16.0;  // width over height
};

void Fit(const PageShape& shape) {
  int pw = std::max(1, PageWidth()), ph = std::max(1, PageHeight());
  int w = std::min(pw, static_cast<int>(std::floor(ph * shape.aspect)));
  int h = std::min(ph, static_cast<int>(std::floor(w / shape.aspect)));
  SDL_SetWindowSize(shape.window, std::max(1, w), std::max(1, h));
}

EM_BOOL OnPageResize(int, const EmscriptenUiEvent*, void* data) {
  Fit(*static_cast<PageShape*>(data));
  return EM_FALSE;
}

struct Loop {
  Engine* engine = nullptr;
  SdlPlatform* platform = nullptr;
  long maxFrames = -1;
  long frames = 0;
  double last = 0;
};

void Step(void* data) {
  auto& loop = *static_cast<Loop*>(data);
  if (Application::QuitRequested() || (loop.maxFrames >= 0 && loop.frames >= loop.maxFrames)) {
    emscripten_cancel_main_loop();
    loop.engine->Quit();
    Log::Info("The frame loop stopped");
    return;
  }
  double now = emscripten_get_now();
  double dt = std::min(0.1, (now - loop.last) / 1000.0);
  loop.last = now;
  loop.engine->Frame(loop.frames == 0 || loop.platform->Offscreen() ? 1.0 / 60 : dt);
  if (++loop.frames == 1) ReportFirstFrame();
}

}  // namespace

void FollowPageSize(SDL_Window* window, int width, int height) {
  static PageShape shape;
  shape.window = window;
  shape.aspect = static_cast<double>(std::max(1, width)) / std::max(1, height);
  Fit(shape);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &shape, EM_FALSE, OnPageResize);
}

// The page runs one frame per animation frame. This never returns: the browser calls Step from
// then on, and what the caller keeps on its stack stays in place (emscripten keeps it).
long RunLoop(Engine& engine, SdlPlatform& platform, long maxFrames) {
  static Loop loop;
  loop = Loop{&engine, &platform, maxFrames, 0, emscripten_get_now()};
  emscripten_set_main_loop_arg(Step, &loop, 0, EM_TRUE);
  return loop.frames;
}

}  // namespace host::sdl
