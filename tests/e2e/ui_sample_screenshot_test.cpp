// SPDX-License-Identifier: MIT
// The UI sample drawn offscreen by the software renderer, mid-slide and with a toast.
#include <gtest/gtest.h>

#include <cmath>

#include "app/ui_sample/ui_sample.h"
#include "core/services/dependency_service.h"
#include "core/ui/screen_navigator.h"
#include "host/sdl/sdl_platform.h"

using brainory::UiSampleColors;

namespace {

class UiSampleShots : public ::testing::Test {
 protected:
  // 540 x 960: a reference unit is half a pixel.
  host::sdl::SdlPlatform platform{host::sdl::Options{540, 960, "test", true, false, false}};
  host::Engine engine{platform};
  brainory::UiSample sample;

  void SetUp() override {
    ASSERT_TRUE(platform.Ok());
    vornix::DependencyService::Cleanup();
    sample = brainory::BuildUiSample();
    Frames(1);
    brainory::StartUiSample(sample);
    Frames(2);
  }
  void TearDown() override { vornix::DependencyService::Cleanup(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  // Reference units from the centre, y up.
  host::Color At(host::Vector2 ref) {
    auto shot = platform.CaptureScreen();
    if (!shot) return {};
    return shot->GetPixel(static_cast<int>(270 + ref.x / 2), static_cast<int>(480 - ref.y / 2));
  }
  static void ExpectColor(host::Color got, host::Color want) {
    EXPECT_NEAR(got.r, want.r, 0.02) << "r";
    EXPECT_NEAR(got.g, want.g, 0.02) << "g";
    EXPECT_NEAR(got.b, want.b, 0.02) << "b";
  }
};

}  // namespace

TEST_F(UiSampleShots, MidSlideTheSecondScreenCoversTheMainOneFromTheRight) {
  ExpectColor(At({400, -800}), UiSampleColors::kMainBackground);
  sample.manager->Navigator()->PushScreen(sample.second.get(), true);
  Frames(16);  // its left edge is near the centre now
  float edge = sample.second->Owner()->Transform().localPosition.x - 540;
  ASSERT_GT(edge, -400.f);
  ASSERT_LT(edge, 400.f);
  ExpectColor(At({edge - 100, -800}), UiSampleColors::kMainBackground);
  ExpectColor(At({edge + 100, -800}), UiSampleColors::kSecondBackground);
  Frames(4);
  ExpectColor(At({-500, -800}), UiSampleColors::kSecondBackground);
}

TEST_F(UiSampleShots, AToastDrawsOverTheScreenInItsCentre) {
  sample.toasts->Show(brainory::UiSampleNames::kToastText);
  Frames(20);
  host::Color c = At({-390, 0});  // the toast's left end, beside the button it covers
  ExpectColor(c, {UiSampleColors::kToast.r * 0.95f + UiSampleColors::kMainBackground.r * 0.05f,
                  UiSampleColors::kToast.g * 0.95f + UiSampleColors::kMainBackground.g * 0.05f,
                  UiSampleColors::kToast.b * 0.95f + UiSampleColors::kMainBackground.b * 0.05f});
  ExpectColor(At({-390, 300}), UiSampleColors::kMainBackground);
}
