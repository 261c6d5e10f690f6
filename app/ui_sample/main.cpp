// brainory_ui_sample: the UI sample scene in a window.
//   --frames=N        stop after N frames (default: run until the window closes)
//   --offscreen       draw with the software renderer into memory, no window
//   --at=STATE        play a fixed-step script first: slide (the second screen mid-slide),
//                     toast (a toast on the main screen), modal (the modal open)
//   --screenshot=PATH write the last frame as PNG
//   --assets=DIR      the assets folder
//   --width=W --height=H  window size (default 540 x 960)
//   --no-audio        keep sound off
// Without the window backend it runs headless and prints what each frame shows.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui_sample/ui_sample.h"
#include "core/ui/q_navigator.h"
#include "host/base/log.h"
#include "host/scene/assets.h"
#include "host/scene/engine.h"

#ifdef BRAINORY_UI_SAMPLE_SDL
#include "host/scene/pictures.h"
#include "host/sdl/sdl_platform.h"
#else
#include "host/headless/headless_host.h"
#endif

namespace {

constexpr double kStep = 1.0 / 60;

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

// Brings the scene to the asked state with fixed 1/60 s frames, so screenshots repeat exactly.
bool PlayScript(host::Engine& engine, brainory::UiSample& sample, const std::string& at) {
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  };
  frames(2);
  if (at == "slide") {
    sample.manager->Navigator()->PushScreen(sample.second.get(), true);
    // The slide starts two diagonals off, so the screen comes into view only in its last
    // quarter: 16 frames in, it covers about half of the main screen.
    frames(16);
  } else if (at == "toast") {
    sample.toasts->Show(brainory::UiSampleNames::kToastText);
    frames(20);  // past the toast's fade-in
  } else if (at == "modal") {
    sample.manager->Navigator()->PushModal(sample.modal.get(), true);
    frames(12);
  } else {
    std::cerr << "brainory_ui_sample: unknown state " << at << " (slide, toast or modal)\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long frames = -1;
  bool offscreen = false, audio = true;
  int width = 540, height = 960;
  std::string screenshot, at, value;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (Flag(a, "--frames=", value)) frames = Number(value, -1);
    else if (a == "--offscreen") offscreen = true;
    else if (Flag(a, "--at=", value)) at = value;
    else if (Flag(a, "--screenshot=", value)) screenshot = value;
    else if (Flag(a, "--assets=", value)) host::Assets::SetRoot(value);
    else if (Flag(a, "--width=", value)) width = static_cast<int>(Number(value, width));
    else if (Flag(a, "--height=", value)) height = static_cast<int>(Number(value, height));
    else if (a == "--no-audio") audio = false;
    else {
      std::cerr << "brainory_ui_sample: unknown argument " << a << "\n";
      return 2;
    }
  }

#ifdef BRAINORY_UI_SAMPLE_SDL
  host::sdl::Options options;
  options.title = "Brainory UI";
  options.width = width;
  options.height = height;
  options.offscreen = offscreen;
  options.audio = audio && !offscreen;
  if (offscreen && frames < 0) frames = 1;
  host::sdl::SdlPlatform platform(options);
  if (!platform.Ok()) return 1;
  host::Engine engine(platform, "UiSample");
#else
  (void)offscreen;
  (void)audio;
  if (frames < 0) frames = 60;
  host::headless::HeadlessHost headless(width * 2, height * 2);
  host::Engine& engine = headless.GetEngine();
#endif

  brainory::UiSample sample = brainory::BuildUiSample();
  engine.Frame(kStep);
  brainory::StartUiSample(sample);
  if (!at.empty() && !PlayScript(engine, sample, at)) return 2;

#ifdef BRAINORY_UI_SAMPLE_SDL
  if (at.empty() || frames > 1) host::sdl::RunLoop(engine, platform, frames < 0 ? -1 : std::max(0L, frames - 1));
  if (!screenshot.empty()) {
    auto shot = platform.CaptureScreen();
    auto png = shot ? host::EncodePng(*shot) : std::vector<std::uint8_t>{};
    std::ofstream out(screenshot, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !out) {
      std::cerr << "brainory_ui_sample: could not write " << screenshot << "\n";
      return 1;
    }
  }
#else
  if (!screenshot.empty()) std::cerr << "brainory_ui_sample: screenshots need the window backend\n";
  for (long i = 0; i < frames; ++i) engine.Frame(kStep);
  auto* active = sample.manager->Navigator()->ActiveScreen();
  std::cout << "active screen: " << (active ? active->Name() : std::string("none")) << std::endl;
#endif
  return 0;
}
