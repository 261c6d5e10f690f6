// brainory_showcase: the host's showcase scene in a window.
//   --frames=N        stop after N frames (default: run until the window closes)
//   --offscreen       draw with the software renderer into memory, no window
//   --screenshot=PATH write the last frame as PNG
//   --assets=DIR      the assets folder (default: the build tree's, or BRAINORY_ASSETS_ROOT)
//   --width=W --height=H  window size (default 540 x 960)
//   --no-audio        keep sound off
// Prints "button at X Y" (window pixels) once drawn, and "text: ..." whenever the status changes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "host/base/log.h"
#include "host/scene/assets.h"
#include "host/scene/input.h"
#include "host/scene/pictures.h"
#include "host/sdl/sdl_platform.h"
#include "host/showcase/showcase.h"

namespace {

bool Flag(std::string_view arg, std::string_view name, std::string& value) {
  if (arg.substr(0, name.size()) != name) return false;
  value = std::string(arg.substr(name.size()));
  return true;
}

long Number(const std::string& s, long fallback) {
  try {
    return std::stol(s);
  } catch (...) {
    return fallback;
  }
}

}  // namespace

int main(int argc, char** argv) {
  host::sdl::Options options;
  long frames = -1;
  std::string screenshot, value;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (Flag(a, "--frames=", value)) frames = Number(value, -1);
    else if (a == "--offscreen") options.offscreen = true;
    else if (Flag(a, "--screenshot=", value)) screenshot = value;
    else if (Flag(a, "--assets=", value)) host::Assets::SetRoot(value);
    else if (Flag(a, "--width=", value)) options.width = static_cast<int>(Number(value, options.width));
    else if (Flag(a, "--height=", value)) options.height = static_cast<int>(Number(value, options.height));
    else if (a == "--no-audio") options.audio = false;
    else {
      std::cerr << "brainory_showcase: unknown argument " << a << "\n";
      return 2;
    }
  }
  if (options.offscreen) options.audio = false;
  if (options.offscreen && frames < 0) frames = 1;

  host::sdl::SdlPlatform platform(options);
  if (!platform.Ok()) return 1;
  host::Engine engine(platform, "Showcase");
  host::showcase::Build([](const std::string& text) { std::cout << "text: " << text << std::endl; });

  // One frame lays the scene out; then the button's place on the window is known.
  engine.Frame(1.0 / 60);
  if (auto* b = engine.GetScene().Find(host::showcase::Names::kButton)) {
    host::Vector2 c = host::Screen::FromCanvas(b->Transform().WorldPosition().xy());
    float ratio = platform.PixelRatio();
    std::cout << "button at " << static_cast<int>(c.x / ratio) << " "
              << static_cast<int>((host::Screen::Height() - c.y) / ratio) << std::endl;
  }
  host::sdl::RunLoop(engine, platform, frames < 0 ? -1 : std::max(0L, frames - 1));

  if (!screenshot.empty()) {
    auto shot = platform.CaptureScreen();
    auto png = shot ? host::EncodePng(*shot) : std::vector<std::uint8_t>{};
    std::ofstream out(screenshot, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !out) {
      std::cerr << "brainory_showcase: could not write " << screenshot << "\n";
      return 1;
    }
  }
  return 0;
}
