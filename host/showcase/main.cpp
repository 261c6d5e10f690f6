// SPDX-License-Identifier: MIT
// brainory_showcase: the host's showcase scene in a window. --help lists the options.
// Prints "button at X Y" (window pixels) once drawn, and "text: ..." whenever the status changes.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "host/scene/input.h"
#include "host/sdl/window_options.h"
#include "host/showcase/showcase.h"

int main(int argc, char** argv) {
  CLI::App app("The host's showcase scene: text, pictures, a button, a spinning picture and a filling ring");
  host::sdl::WindowRun run;
  host::sdl::AddWindowOptions(app, run);
  CLI11_PARSE(app, argc, argv);
  host::sdl::ApplyWindowOptions(run);

  host::sdl::SdlPlatform platform(run.window);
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
  return host::sdl::FinishRun(engine, platform, run, 1, "brainory_showcase") ? 0 : 1;
}
