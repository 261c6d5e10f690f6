// SPDX-License-Identifier: MIT
#pragma once
// The game's own scene on the headless host, over the build's shipped packs and a fresh
// persistent folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/scene/game_scene.h"
#include "core/content/save_load.h"
#include "core/services/dependency_service.h"
#include "core/services/language.h"
#include "core/services/settings.h"
#include "core/ui/screen_navigator.h"
#include "core/ui/toast.h"
#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/assets.h"
#include "host/scene/camera.h"
#include "host/scene/input.h"
#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"

namespace app_test {

class GameSceneTest : public ::testing::Test {
 protected:
  fixtures::TempFolder dir;
  host::LogCapture log;
  std::unique_ptr<host::headless::HeadlessHost> host;
  brainory::GameScene scene;
  // The run settings the scene is built with.
  vornix::Settings settings;

  void SetUp() override {
    vornix::DependencyService::Cleanup();
    host::Assets::SetRoot(fixtures::AssetsDir());
    Configure(fixtures::AssetsDir(), false);
  }
  void TearDown() override {
    host.reset();
    host::LogCapture quiet;
    vornix::DependencyService::Cleanup();
    vornix::Texts::Reset();
  }

  void Configure(const std::filesystem::path& shipped, bool android) {
    vornix::Settings s;
    s.Set("package_id", "com.vornix.brainory");
    s.Set("store_web_host", "play.google.com");
    s.Set("platform", android ? "android" : "desktop");
    s.Set("backend_url", "http://127.0.0.1:9");
    settings = s;
    vornix::SaveLoad::Configure({shipped, dir / "data", android, dir / "base.apk", "r2tu6wyhe3gxms9c"});
  }
  std::filesystem::path Persistent(const char* name) { return dir / "data" / name; }

  void Build(int width = 1080, int height = 1920) {
    host = std::make_unique<host::headless::HeadlessHost>(width, height);
    host::Screen::SetMatch(host::Screen::CanvasMatch::Height);
    scene = brainory::BuildGameScene(std::make_shared<brainory::RunContext>(settings));
  }
  // Frames until the loading routine ended; the frames it took.
  int Load(int limit = 60) {
    int frames = 0;
    while (!scene.manager->LoadingDone() && frames < limit) {
      host->Frame();
      frames++;
    }
    return frames;
  }
  // Frames past a screen's slide.
  void Settle() { host->RunFor(0.5); }

  vornix::ScreenNavigator& Nav() { return *scene.manager->Navigator(); }
  vornix::Screen* Active() { return Nav().ActiveScreen(); }
  std::string ActiveName() { return Active() ? Active()->Name() : std::string("none"); }
  host::GameObject* Click(const std::string& path) {
    host::GameObject* hit = host->Click(path);
    Settle();
    return hit;
  }
  // Cells of a list share their name: they are clicked where they are.
  // The texts of the toasts on the screens now, oldest first.
  std::vector<std::string> Toasts() const {
    std::vector<std::string> texts;
    for (host::GameObject* root : host->GetScene().Roots())
      for (auto* item : root->GetComponentsInChildren<vornix::Toast>(false)) texts.push_back(item->Text);
    return texts;
  }
  bool Toasted(const std::string& text) const {
    auto shown = Toasts();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }
  host::GameObject* Click(host::GameObject* object) {
    if (!object) return nullptr;
    auto& t = object->Transform();
    host::Vector2 camera = host::Camera::Main()->Owner()->Transform().WorldPosition().xy();
    host::GameObject* hit = host->ClickAt(t.LocalPointToWorld(t.GetRect().center()) - camera);
    Settle();
    return hit;
  }
};

}  // namespace app_test
