// SPDX-License-Identifier: MIT
#pragma once
// The frame loop. Each frame, in order: platform events and input, focus and pause callbacks, posted
// main-thread work, Start of new components, pointer events (clicks), Update, routines and
// delayed calls, layout, drawing, end-of-frame routines (capture), deferred destroys.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/scene/draw_list.h"
#include "host/scene/scene.h"
#include "host/scene/texture.h"

namespace host {

class AudioDevice;

// What a backend supplies.
class Platform {
 public:
  virtual ~Platform() = default;
  // Pushes this frame's events into Input, Screen and Application.
  virtual void PollEvents() {}
  virtual void Render(const DrawList& list) {}
  // Shows the drawn frame (after the end-of-frame routines had their chance to capture it).
  virtual void Present() {}
  // The frame last drawn, as RGBA rows from the top.
  virtual std::optional<Texture> CaptureScreen() { return std::nullopt; }
  virtual AudioDevice* Audio() { return nullptr; }
  // The system's link opener and clipboard; false when the backend has none.
  virtual bool OpenURL(const std::string& url) { return false; }
  virtual bool SetClipboardText(const std::string& text) { return false; }
};

class Engine {
 public:
  // Makes its scene the active one, resets the frame clock, input and focus.
  explicit Engine(Platform& platform, std::string sceneName = "Main");
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  Scene& GetScene() { return *scene_; }
  Platform& GetPlatform() { return platform_; }
  void Frame(double deltaSeconds);
  // OnApplicationQuit, once; the destructor calls it too.
  void Quit();
  const DrawList& LastDrawList() const { return lastDraw_; }
  std::int64_t RenderedFrames() const { return rendered_; }

 private:
  Platform& platform_;
  std::unique_ptr<Scene> scene_;
  DrawList lastDraw_;
  std::int64_t rendered_ = 0;
  bool quitDone_ = false;
};

class ScreenCapture {
 public:
  // The frame last drawn; call it from an end-of-frame routine to get the current frame.
  // nullopt without a frame loop or when the backend cannot capture.
  static std::optional<Texture> Capture();
};

}  // namespace host
