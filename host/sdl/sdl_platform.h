// SPDX-License-Identifier: MIT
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
  // Sound through SDL2_mixer; silently off when no audio device opens. The device opens on a
  // worker thread and reaches the scene in a later frame, so a slow probe never holds up the
  // first frame.
  bool audio = true;
  bool vsync = true;
};

// How much room a text takes when drawn into its rectangle, in the object's own units.
struct TextExtent {
  float width = 0;   // the widest line
  float height = 0;  // all lines
  int lines = 0;
};

class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(const Options& options);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // False when the window or renderer could not be made (logged).
  bool Ok() const;
  bool Offscreen() const;

  void PollEvents() override;
  void Render(const DrawList& list) override;
  // Off, frames are laid out and listed but not drawn: for runs that look only at the frames'
  // layout, or at a few of them (the drawing is most of an offscreen frame's cost).
  void SetDrawing(bool on);
  void Present() override;
  std::optional<Texture> CaptureScreen() override;
  // SDL's opener (xdg-open on Linux) and clipboard; offscreen runs open and copy nothing.
  bool OpenURL(const std::string& url) override;
  bool SetClipboardText(const std::string& text) override;
  // None until the worker opened the device and a frame installed it.
  AudioDevice* Audio() override;
  // Waits up to this long for the device (tests); whether sound is on.
  bool WaitForAudio(double seconds);

  // The drawn size of a text item of a draw list, wrapped as it would be drawn; none without a
  // font. A text fits its box when both sides are within the item's rectangle.
  std::optional<TextExtent> MeasureText(const DrawItem& item);

  // Window pixels to screen pixels (they differ on high-density displays).
  float PixelRatio() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs frames with the real elapsed time (at most 0.1 s a frame, about 60 a second) until the
// application quits or maxFrames have run (negative: no limit). Offscreen nobody watches: frames
// of exactly 1/60 s run back to back, so a screenshot after N frames is always the same.
// Returns the frames run.
long RunLoop(Engine& engine, SdlPlatform& platform, long maxFrames = -1);

}  // namespace host::sdl
