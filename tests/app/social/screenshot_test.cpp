// SPDX-License-Identifier: MIT
// Screen captures: the crop arithmetic on odd and even screens, checked against frames the
// offscreen renderer drew, and crops that reach past the screen's edges.
#include "app/social/screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "host/base/log.h"
#include "host/scene/camera.h"
#include "host/scene/graphics.h"
#include "host/scene/input.h"
#include "host/scene/pictures.h"
#include "host/scene/scene.h"
#include "host/sdl/sdl_platform.h"

using brainory::CropArea;
using brainory::Screenshot;
using brainory::ScreenRect;

TEST(CropArea, TruncatesAndCentresAsTheFormulaSays) {
  struct Case {
    int w, h;
    ScreenRect rect;
    CropArea area;  // rows from the top
  } cases[] = {
      // 1080 x 1920, 200 x 100 at the centre: column 440, row 910 from the bottom (and the top).
      {1080, 1920, {0, 0, 200, 100}, {440, 910, 200, 100}},
      // -10.7 is truncated to -10, not rounded to -11; 99.9 to 99.
      {1080, 1920, {-10.7f, 0, 99.9f, 100}, {1080 / 2 - 10 - 99 / 2, 910, 99, 100}},
      // Odd sizes: every division truncates. 541 / 2 = 270, 101 / 2 = 50; rows from the bottom
      // start at -20 + 480 - 25 = 435, so the top row is 961 - 435 - 51 = 475.
      {541, 961, {10.9f, -20.2f, 101.7f, 51.3f}, {230, 475, 101, 51}},
      {540, 960, {10.9f, -20.2f, 101.7f, 51.3f}, {230, 474, 101, 51}},
      // Past the right and the bottom edges: what lies on the screen stays.
      {541, 961, {300, -470, 200, 60}, {470, 921, 71, 40}},
      // Wholly outside, or no size: nothing.
      {541, 961, {900, 0, 100, 100}, {}},
      {541, 961, {0, 0, 0, 100}, {}},
      {541, 961, {0, 0, -5, 100}, {}},
  };
  for (const auto& c : cases) {
    CropArea a = Screenshot::Area(c.w, c.h, c.rect);
    if (c.area.Empty()) {
      EXPECT_TRUE(a.Empty()) << c.rect.x << "," << c.rect.y;
      continue;
    }
    EXPECT_EQ(std::tie(a.column, a.row, a.width, a.height), std::tie(c.area.column, c.area.row, c.area.width, c.area.height))
        << c.w << "x" << c.h << " rect " << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
  }
}

namespace {

// A frame drawn offscreen: blue, a green square at the centre, a red band along the bottom.
class OffscreenFrame : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  host::LogCapture log;
  std::unique_ptr<host::sdl::SdlPlatform> platform;
  std::unique_ptr<host::Engine> engine;
  host::GameObject* square = nullptr;

  void SetUp() override {
    host::sdl::Options options;
    options.offscreen = true;
    options.audio = false;
    options.width = GetParam().first;
    options.height = GetParam().second;
    platform = std::make_unique<host::sdl::SdlPlatform>(options);
    ASSERT_TRUE(platform->Ok());
    engine = std::make_unique<host::Engine>(*platform, "Capture");
    host::Screen::SetMatch(host::Screen::CanvasMatch::Height);
    host::Scene::BuildScope scope(engine->GetScene());
    host::GameObject::Create("Main Camera")->AddComponent<host::Camera>();
    auto* root = host::GameObject::Create("Screen");
    root->Transform().sizeDelta = {1080, 1920};
    root->AddComponent<host::Canvas>();
    root->AddComponent<host::Image>()->color = host::Color::FromBytes(0, 0, 255);
    // Positions are from the parent's centre: the band's lower edge is the screen's.
    auto* band = host::GameObject::Create("Band", root);
    band->Transform().sizeDelta = {1200, 300};
    band->Transform().pivot = {0.5f, 0};
    band->Transform().localPosition = {0, -960, 0};
    band->AddComponent<host::Image>()->color = host::Color::FromBytes(255, 0, 0);
    square = host::GameObject::Create("Logo", root);
    square->Transform().sizeDelta = {200, 200};
    square->AddComponent<host::Image>()->color = host::Color::FromBytes(0, 255, 0);
  }

  // Captures of this frame: the whole screen and each crop.
  struct Shots {
    std::shared_ptr<host::Texture> whole;
    std::vector<std::shared_ptr<host::Texture>> crops;
  };
  Shots Capture(const std::vector<ScreenRect>& rects) {
    Shots shots;
    shots.crops.resize(rects.size());
    Screenshot::TakeScreenshot([&](std::shared_ptr<host::Texture> t) { shots.whole = t; });
    for (std::size_t i = 0; i < rects.size(); ++i)
      Screenshot::TakeScreenshot([&shots, i](std::shared_ptr<host::Texture> t) { shots.crops[i] = t; }, rects[i]);
    engine->Frame(1.0 / 60);
    engine->Frame(1.0 / 60);
    return shots;
  }
  static int Share(const host::Texture& t, host::Color c) {
    int n = 0;
    for (int y = 0; y < t.Height(); ++y)
      for (int x = 0; x < t.Width(); ++x) n += t.GetPixel(x, y) == c;
    return n;
  }
};

}  // namespace

TEST_P(OffscreenFrame, CropsAreTheDrawnPixelsTheFormulaNames) {
  int w = GetParam().first, h = GetParam().second;
  std::vector<ScreenRect> rects = {
      {10.9f, -20.2f, 101.7f, 51.3f},           // anywhere
      {0, 0, 40, 40},                           // the centre: inside the square
      {0, -(h / 2.f - 30), 20, 20},             // near the bottom, below the centre: the band
      {static_cast<float>(w) / 2, 0, 80, 80},   // half past the right edge
      {0, static_cast<float>(h), 50, 50},       // above the screen: nothing
  };
  Shots shots = Capture(rects);
  ASSERT_TRUE(shots.whole);
  if (const char* dump = std::getenv("SCREENSHOT_DUMP")) {
    auto png = host::EncodePng(*shots.whole);
    std::ofstream(dump, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  EXPECT_EQ(shots.whole->Width(), w);
  EXPECT_EQ(shots.whole->Height(), h);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(shots.crops[i]);
    CropArea a = Screenshot::Area(w, h, rects[i]);
    EXPECT_EQ(shots.crops[i]->Width(), a.width);
    EXPECT_EQ(shots.crops[i]->Height(), a.height);
    EXPECT_EQ(shots.crops[i]->Pixels(), shots.whole->Crop(a.column, a.row, a.width, a.height).Pixels());
  }
  EXPECT_EQ(Share(*shots.crops[1], host::Color::FromBytes(0, 255, 0)), 40 * 40);
  EXPECT_EQ(Share(*shots.crops[2], host::Color::FromBytes(255, 0, 0)), 20 * 20) << "rows count from the bottom";
  // Clamped at the right edge: 41 columns on the odd screen (270 + 270 - 40 = 500), 40 on the even one.
  EXPECT_EQ(shots.crops[3]->Width(), w - (w / 2 + w / 2 - 40));
  EXPECT_EQ(shots.crops[4], nullptr);
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "lies outside the"));

  // An element's crop is where it is drawn: the square, about 200 reference units wide.
  std::shared_ptr<host::Texture> logo;
  Screenshot::TakeScreenshot(square, [&](std::shared_ptr<host::Texture> t) { logo = t; });
  engine->Frame(1.0 / 60);
  ASSERT_TRUE(logo);
  int side = static_cast<int>(200 * host::Screen::ScaleFactor());
  EXPECT_NEAR(logo->Width(), side, 1);
  EXPECT_NEAR(logo->Height(), side, 1);
  EXPECT_GE(Share(*logo, host::Color::FromBytes(0, 255, 0)), (side - 2) * (side - 2));
}

INSTANTIATE_TEST_SUITE_P(Screens, OffscreenFrame, ::testing::Values(std::make_pair(541, 961), std::make_pair(540, 960)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
