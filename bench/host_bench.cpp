// SPDX-License-Identifier: MIT
// The host's frame costs: a headless frame of a large scene, and a software-rendered frame of
// the showcase.
#include <benchmark/benchmark.h>

#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/graphics.h"
#include "host/scene/time.h"
#include "host/sdl/sdl_platform.h"
#include "host/showcase/showcase.h"

namespace {

// Turned by delta time on each update, so a scene holding these has transforms that change from
// frame to frame instead of standing still.
class Mover : public host::Component {
 public:
  void Update() override {
    host::Component::Update();
    Transform().localRotation += static_cast<float>(host::Time::DeltaTime()) * 10;
  }
};

// 1,000 objects in 40 panels of 24 under one canvas; 200 active components among them:
// 120 images, 40 texts and 40 per-frame movers.
void BuildLargeScene() {
  // An active scene must exist by now, since the pointer is dereferenced unchecked; the benchmark
  // constructs its HeadlessHost first for this.
  host::Scene::BuildScope scope(*host::Scene::Active());
  host::GameObject* root = host::GameObject::Create("Canvas");
  root->AddComponent<host::Canvas>()->renderMode = host::Canvas::RenderMode::ScreenSpaceOverlay;
  // The count starts at 1 for the canvas. A full panel adds 25 objects, itself and 24 cells, so 39
  // panels reach 976; the fortieth and 23 cells make 1,000.
  int objects = 1, images = 0, texts = 0, movers = 0;
  for (int p = 0; objects < 1000; ++p) {
    host::GameObject* panel = host::GameObject::Create("Panel " + std::to_string(p), root);
    // Integer division picks the row: panel 39 is in column 4, row 7, at (400, 740).
    panel->Transform().localPosition = {static_cast<float>(p % 5) * 200 - 400, static_cast<float>(p / 5) * 220 - 800};
    objects++;
    for (int c = 0; c < 24 && objects < 1000; ++c, ++objects) {
      host::GameObject* o = host::GameObject::Create("Cell " + std::to_string(c), panel);
      o->Transform().localPosition = {static_cast<float>(c % 6) * 30, static_cast<float>(c / 6) * 30};
      o->Transform().sizeDelta = {28, 28};
      // Cells 0, 5, 10, 15 and 20 take images, the next cell along a text, the one after a mover,
      // five of each per panel. Images therefore run out after 24 panels, texts and movers after
      // 8, and the later panels hold bare objects.
      if (images < 120 && c % 5 == 0) {
        o->AddComponent<host::Image>()->color = {0.5f, 0.7f, 1, 1};
        images++;
      } else if (texts < 40 && c % 5 == 1) {
        o->AddComponent<host::Text>()->text = "Ёж " + std::to_string(c);
        texts++;
      } else if (movers < 40 && c % 5 == 2) {
        o->AddComponent<Mover>();
        movers++;
      }
    }
  }
}

void BM_HeadlessFrameLargeScene(benchmark::State& state) {
  host::Log::SetConsoleEnabled(false);
  host::headless::HeadlessHost host;
  BuildLargeScene();
  // One frame runs untimed, so work done only on the first frame stays out of the figures.
  host.Frame();
  for (auto _ : state) host.Frame();
  state.counters["components"] = static_cast<double>(host.GetScene().ComponentCount());
  state.counters["drawn"] = static_cast<double>(host.LastDrawList().items.size());
}
BENCHMARK(BM_HeadlessFrameLargeScene)->Unit(benchmark::kMicrosecond);

void BM_OffscreenShowcaseFrame(benchmark::State& state) {
  host::Log::SetConsoleEnabled(false);
  host::sdl::Options options;
  options.offscreen = true;
  options.audio = false;
  host::sdl::SdlPlatform platform(options);
  if (!platform.Ok()) {
    state.SkipWithError("no software renderer");
    // SkipWithError marks the run as failed but does not leave the function.
    return;
  }
  // Declared after the platform it is given, so it is destroyed before it.
  host::Engine engine(platform, "Showcase");
  host::showcase::Build();
  engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_OffscreenShowcaseFrame)->Unit(benchmark::kMillisecond);

}  // namespace
