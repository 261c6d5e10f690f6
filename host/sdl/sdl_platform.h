#pragma once
// The SDL2 backend: a real window (or an offscreen software surface for screenshot tests),
// drawing every active canvas with the SDL renderer, SDL2_ttf text, SDL2_mixer sound, mouse,
// touch, keys, window focus and screen capture. SDL headers stay inside this folder's sources.
#include <memory>
#include <optional>
#include <string>

#include "host/scene/engine.h"

namespace host::sdl {

struct Options {
  int width = 540;  // the 1080 x 1920 reference canvas at half size
  int height = 960;
  std::string title = "Brainory";
  // No window: a software renderer draws into memory, exactly the same on every machine.
  bool offscreen = false;
  // Sound through SDL2_mixer; silently off when no audio device opens.
  bool audio = true;
  bool vsync = true;
};

class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(const Options& options);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // False when the window or renderer could not be made (logged).
  bool Ok() const;

  void PollEvents() override;
  void Render(const DrawList& list) override;
  void Present() override;
  std::optional<Texture> CaptureScreen() override;
  AudioDevice* Audio() override;

  // Window pixels to screen pixels (they differ on high-density displays).
  float PixelRatio() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs frames with the real elapsed time (at most 0.1 s a frame, about 60 a second) until the
// application quits or maxFrames have run (negative: no limit). Returns the frames run.
long RunLoop(Engine& engine, SdlPlatform& platform, long maxFrames = -1);

}  // namespace host::sdl
