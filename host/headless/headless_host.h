// SPDX-License-Identifier: MIT
#pragma once
// The headless backend: frames advanced by a given delta time, no window, a seeded shared
// random source, input by object path, focus changes, and readings of what the frame shows.
// Sound is recorded instead of played.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/audio.h"
#include "host/scene/engine.h"
#include "host/scene/graphics.h"
#include "host/scene/input.h"

namespace host::headless {

struct AudioEvent {
  enum class Kind { Play, Pause, Resume, Stop };
  Kind kind = Kind::Play;
  int voice = -1;
  std::string clip;    // Play only
  std::string source;  // path of the playing object
  bool loop = false;
  float volume = 1;
  double time = 0;  // game time
};

class RecordingAudio : public AudioDevice {
 public:
  int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, const std::string& sourcePath) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override {}
  std::vector<AudioEvent> events;
  // Names of the clips played, in order.
  std::vector<std::string> Played() const;

 private:
  void Add(AudioEvent::Kind kind, int voice);
  int next_ = 1;
};

class HeadlessPlatform : public Platform {
 public:
  void Render(const DrawList& list) override { background_ = list.background; }
  // A picture of the screen's size in the clear colour (nothing is rasterised here).
  std::optional<Texture> CaptureScreen() override { return Texture(Screen::Width(), Screen::Height(), background_); }
  AudioDevice* Audio() override { return &audio; }
  RecordingAudio audio;
  // Links opened and clipboard texts set, in order; the opener and the clipboard always take them.
  bool OpenURL(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }
  bool SetClipboardText(const std::string& text) override {
    clipboard.push_back(text);
    return true;
  }
  std::vector<std::string> openedUrls;
  std::vector<std::string> clipboard;

 private:
  Color background_ = Color::Black();
};

struct ShownImage {
  std::string sprite;  // the picture's name; empty for a plain rectangle
  Color color;         // as drawn (tints, fades and flashes applied)
  Image::Type type = Image::Type::Simple;
  Image::FillMethod fillMethod = Image::FillMethod::Radial360;
  float fillAmount = 1;
};

class HeadlessHost {
 public:
  // A 1080 x 1920 screen shows the reference canvas one to one.
  explicit HeadlessHost(int width = 1080, int height = 1920, std::uint32_t seed = 20240601, double frameSeconds = 1.0 / 60);
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  Scene& GetScene() { return engine_.GetScene(); }
  Engine& GetEngine() { return engine_; }
  double FrameSeconds() const { return frameSeconds_; }

  void Frame() { Frame(frameSeconds_); }
  void Frame(double deltaSeconds);
  void Frames(int count);
  // Frames of the default length until this much game time has passed.
  void RunFor(double seconds);

  // Presses and releases the pointer at the centre of the object's rectangle, then runs a
  // frame. Returns the control that took the press (or the object hit when no control did);
  // nullptr, logged, when the object is missing or not drawn.
  GameObject* Click(std::string_view path);
  // The same at a screen point in reference units from the screen's centre (y up).
  GameObject* ClickAt(Vector2 canvasPoint);
  // Queues a pointer press or release for the next frame.
  void PointerDown(Vector2 canvasPoint);
  void PointerUp(Vector2 canvasPoint);

  // The back key is Escape. Each takes effect in the next frame.
  void PressBack() { Input::PushKeyDown(KeyCode::Escape); }
  void ReleaseBack() { Input::PushKeyUp(KeyCode::Escape); }
  void PressKey(KeyCode key) { Input::PushKeyDown(key); }
  void ReleaseKey(KeyCode key) { Input::PushKeyUp(key); }
  void TypeText(const std::string& utf8) { Input::PushText(utf8); }
  // Focus loss and return reach the hooks in the next frame.
  void SetFocus(bool focused) { Application::ReportFocus(focused); }
  // The window minimised or hidden (or the app sent to the background), and back.
  void SetPaused(bool paused) { Application::ReportPause(paused); }

  // Inactive objects included.
  GameObject* Find(std::string_view path) const;
  // What the object's text shows in the last frame; nullopt when it was not drawn.
  std::optional<std::string> ShownText(std::string_view path) const;
  std::optional<ShownImage> ShownImageOf(std::string_view path) const;
  bool IsShown(std::string_view path) const;
  const DrawList& LastDrawList() const { return engine_.LastDrawList(); }

  RecordingAudio& Audio() { return platform_.audio; }
  const std::vector<std::string>& OpenedUrls() const { return platform_.openedUrls; }
  const std::vector<std::string>& Clipboard() const { return platform_.clipboard; }

 private:
  const DrawItem* ItemOf(std::string_view path, DrawItem::Kind kind) const;
  HeadlessPlatform platform_;
  Engine engine_;
  double frameSeconds_;
};

}  // namespace host::headless
