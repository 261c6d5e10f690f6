// SPDX-License-Identifier: MIT
#include "host/scene/engine.h"

#include "host/base/frame_clock.h"
#include "host/base/log.h"
#include "host/scene/audio.h"
#include "host/scene/controls.h"
#include "host/scene/input.h"
#include "host/scene/main_thread.h"

namespace host {

namespace {
// Runs one scene frame by frame: Frame takes in platform events, steps the scene through its
// phases in a fixed order, lays out, draws and finally destroys what was queued. Clock, input,
// selection, active scene and audio device are shared by the whole process, so the constructor
// resets or claims them. ScreenCapture reaches the platform through the current engine.
Engine* g_engine = nullptr;
}

Engine::Engine(Platform& platform, std::string sceneName) : platform_(platform) {
  if (g_engine) Log::Warning("Engine: a second frame loop replaces the first as the current one");
  g_engine = this;
  FrameClock::Main() = FrameClock{};
  Input::Reset();
  Screen::SetMatch(Screen::CanvasMatch::Fit);
  Application::Reset();
  EventSystem::Reset();
  MainThread::BindToCurrentThread();
  scene_ = std::make_unique<Scene>(std::move(sceneName));
  Scene::SetActive(scene_.get());
  AudioDevice::SetCurrent(platform_.Audio());
}

Engine::~Engine() {
  // Quit callbacks need the scene intact, and the draw list must let go of its object pointers
  // before the scene is cleared.
  Quit();
  lastDraw_ = {};
  scene_->Clear();
  EventSystem::Reset();
  if (Scene::Active() == scene_.get()) Scene::SetActive(nullptr);
  scene_.reset();
  if (AudioDevice::Current() == platform_.Audio()) AudioDevice::SetCurrent(nullptr);
  if (g_engine == this) g_engine = nullptr;
}

Engine* Engine::Current() { return g_engine; }

void Engine::Frame(double dt) {
  // Written as a negation so that NaN, as well as a negative step, becomes 0.
  if (!(dt >= 0)) dt = 0;
  Scene& scene = *scene_;
  // The list drawn last frame points into objects that may be gone now.
  lastDraw_ = {};
  FrameClock::Main().Advance(dt);
  platform_.PollEvents();
  Input::BeginFrame();
  bool focused = true;
  if (Application::TakeFocusChange(focused)) scene.BroadcastFocus(focused);
  bool paused = false;
  if (Application::TakePauseChange(paused)) scene.BroadcastPause(paused);
  MainThread::RunPending();
  scene.RunStartPhase();
  // Start may have added or moved objects, so clicks are tested against a fresh layout and list.
  if (!Input::PointerEvents().empty()) {
    RunLayout(scene);
    EventSystem::Process(BuildDrawList(scene));
  }
  scene.RunUpdatePhase();
  scene.RunRoutinePhase();
  RunLayout(scene);
  lastDraw_ = BuildDrawList(scene);
  platform_.Render(lastDraw_);
  rendered_++;
  scene.RunEndOfFramePhase();
  platform_.Present();
  // Items of what is about to be destroyed must not outlive this frame.
  std::erase_if(lastDraw_.items, [](const DrawItem& i) {
    if (i.graphic->IsDestroyPending()) return true;
    for (GameObject* o = i.object; o; o = o->Parent())
      if (o->IsDestroyPending()) return true;
    return false;
  });
  scene.RunDestroyPhase();
}

void Engine::Quit() {
  if (quitDone_) return;
  // Set before the broadcast, so a callback that calls Quit again does not repeat it.
  quitDone_ = true;
  scene_->BroadcastQuit();
}

std::optional<Texture> ScreenCapture::Capture() {
  Engine* e = Engine::Current();
  if (!e) return std::nullopt;
  return e->GetPlatform().CaptureScreen();
}

}  // namespace host
