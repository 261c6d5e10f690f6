// SPDX-License-Identifier: MIT
// A known scene drawn offscreen by the software renderer, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>

#include "host/scene/audio.h"
#include "host/scene/camera.h"
#include "host/scene/controls.h"
#include "host/sdl/sdl_platform.h"

using namespace host;

namespace {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgba& c) { return o << c.r << "," << c.g << "," << c.b << "," << c.a; }

class Screenshot : public ::testing::Test {
 protected:
  // 540 x 960: half the reference canvas, so a reference unit is half a pixel.
  sdl::SdlPlatform platform{sdl::Options{540, 960, "test", true, false, false}};
  Engine engine{platform};
  GameObject* canvas = nullptr;

  void SetUp() override {
    ASSERT_TRUE(platform.Ok());
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
  }

  Image* Box(const char* name, Vector2 pos, Vector2 size, Color color) {
    GameObject* o = GameObject::Create(name, canvas);
    o->Transform().localPosition = pos;
    o->Transform().sizeDelta = size;
    auto* img = o->AddComponent<Image>();
    img->color = color;
    return img;
  }

  Texture Shoot() {
    engine.Frame(1.0 / 60);
    auto shot = platform.CaptureScreen();
    EXPECT_TRUE(shot);
    return shot ? *shot : Texture();
  }

  // Reference units from the centre, y up, to the capture's pixel.
  static Rgba At(const Texture& t, Vector2 ref) {
    int x = static_cast<int>(std::floor(270 + ref.x / 2)), y = static_cast<int>(std::floor(480 - ref.y / 2));
    const auto* p = &t.Pixels()[(static_cast<std::size_t>(y) * t.Width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

const Rgba kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(Screenshot, TintedPictureAndPlainRectangleShowTheirExactColours) {
  auto white = std::make_shared<Texture>(8, 8, Color::White());
  Image* tinted = Box("Tinted", {-200, 400}, {200, 200}, Color::FromBytes(51, 102, 153));
  tinted->sprite = Sprite::Create(white);
  Box("Plain", {200, 400}, {200, 200}, Color::FromBytes(128, 64, 32));
  // Half transparent over black halves the colour.
  Box("Glass", {0, -600}, {200, 200}, Color::FromBytes(255, 255, 255, 128));
  Texture shot = Shoot();
  EXPECT_EQ(shot.Width(), 540);
  EXPECT_EQ(At(shot, {-200, 400}), (Rgba{51, 102, 153, 255}));
  EXPECT_EQ(At(shot, {200, 400}), (Rgba{128, 64, 32, 255}));
  EXPECT_EQ(At(shot, {0, 400}), kBlack);
  Rgba glass = At(shot, {0, -600});
  EXPECT_NEAR(glass.r, 128, 1);
}

TEST_F(Screenshot, RadialRingAtAQuarterFillsClockwiseFromTheTop) {
  Image* ring = Box("Ring", {0, 0}, {400, 400}, Color::FromBytes(0, 255, 0));
  ring->SetFill(Image::FillMethod::Radial360, 0.25f, Image::Origin360Top);
  ring->ringThickness = 0.25f;
  Texture shot = Shoot();
  const float r = 175;  // within the ring: radius 150..200
  auto at = [&](float degrees) {
    float a = degrees * 3.14159265f / 180;
    return At(shot, {r * std::cos(a), r * std::sin(a)});
  };
  const Rgba green{0, 255, 0, 255};
  EXPECT_EQ(at(80), green);   // just right of the top
  EXPECT_EQ(at(45), green);
  EXPECT_EQ(at(10), green);   // just above the right
  EXPECT_EQ(at(-20), kBlack);  // past a quarter
  EXPECT_EQ(at(135), kBlack);  // anticlockwise of the top
  EXPECT_EQ(At(shot, {0, 0}), kBlack);  // the ring's hole
}

TEST_F(Screenshot, RadialFillOfAPictureCutsAWedge) {
  Image* pie = Box("Pie", {0, 0}, {400, 400}, Color::FromBytes(255, 255, 0));
  pie->sprite = Sprite::Create(std::make_shared<Texture>(4, 4, Color::White()));
  pie->SetFill(Image::FillMethod::Radial360, 0.5f, Image::Origin360Top);
  Texture shot = Shoot();
  const Rgba yellow{255, 255, 0, 255};
  EXPECT_EQ(At(shot, {120, 120}), yellow);   // right half, upper
  EXPECT_EQ(At(shot, {120, -120}), yellow);  // right half, lower
  EXPECT_EQ(At(shot, {190, 190}), yellow);   // out to the square's corner
  EXPECT_EQ(At(shot, {-120, 120}), kBlack);  // the left half is still empty
}

TEST_F(Screenshot, TextIsDrawnAndRotationTurnsTheRectangle) {
  GameObject* label = GameObject::Create("Title", canvas);
  label->Transform().localPosition = {0, 600};
  label->Transform().sizeDelta = {1000, 200};
  auto* text = label->AddComponent<Text>();
  text->text = "Ёж Щука";
  text->fontSize = 120;
  text->color = Color::White();
  Image* bar = Box("Bar", {0, -300}, {600, 40}, Color::FromBytes(255, 0, 0));
  bar->Transform().localRotation = 90;
  Texture shot = Shoot();

  int lit = 0;
  for (int y = 480 - 350; y < 480 - 250; ++y)
    for (int x = 20; x < 520; ++x) lit += shot.Pixels()[(static_cast<std::size_t>(y) * 540 + x) * 4] > 200;
  EXPECT_GT(lit, 500);
  // Nothing of the text spills far outside its rectangle.
  EXPECT_EQ(At(shot, {0, 200}), kBlack);

  const Rgba red{255, 0, 0, 255};
  EXPECT_EQ(At(shot, {0, -300 + 250}), red);  // along the turned bar
  EXPECT_EQ(At(shot, {250, -300}), kBlack);   // where the unturned bar would be
}

TEST_F(Screenshot, CaptureAtTheEndOfTheFrameSeesThatFrame) {
  struct Shooter : Component {
    std::optional<Texture> shot;
    Routine Take() {
      co_await EndOfFrame();
      shot = ScreenCapture::Capture();
    }
  };
  Box("Blue", {0, 0}, {1080, 1920}, Color::FromBytes(0, 0, 255));
  auto* s = canvas->AddComponent<Shooter>();
  s->StartRoutine(s->Take());
  engine.Frame(1.0 / 60);
  ASSERT_TRUE(s->shot);
  EXPECT_EQ(At(*s->shot, {0, 0}), (Rgba{0, 0, 255, 255}));
}

TEST_F(Screenshot, ScaledPicturesAreFilteredAndRingEdgesAreSmooth) {
  // Two pixels, black and white, stretched over 400 units: filtered, the middle blends.
  Texture pair(2, 1);
  pair.SetPixel(0, 0, Color::Black());
  pair.SetPixel(1, 0, Color::White());
  Image* stretched = Box("Stretched", {0, 500}, {400, 100}, Color::White());
  stretched->sprite = Sprite::Create(std::make_shared<Texture>(pair));
  Image* ring = Box("Ring", {0, -300}, {400, 400}, Color::White());
  ring->SetFill(Image::FillMethod::Radial360, 1, Image::Origin360Top);
  ring->ringThickness = 0.25f;
  Texture shot = Shoot();
  int blended = 0;
  for (float x = -150; x <= 150; x += 2) {
    Rgba c = At(shot, {x, 500});
    blended += c.r > 20 && c.r < 235;
  }
  EXPECT_GT(blended, 20) << "a stretched picture is stair-stepped";
  // Across the ring's outer edge, off the axes, some pixels are only partly covered.
  int partial = 0;
  for (float r = 190; r <= 210; r += 0.5f) {
    Rgba c = At(shot, {r * 0.8f, -300 + r * 0.6f});
    partial += c.r > 10 && c.r < 245;
  }
  EXPECT_GT(partial, 0) << "the ring's edge is hard";
}

TEST(AudioDevice, OpensOffTheStartAndReachesTheSceneInALaterFrame) {
  // SDL's dummy driver opens on any machine.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  sdl::SdlPlatform platform{sdl::Options{64, 64, "audio", true, true, false}};
  ASSERT_TRUE(platform.Ok());
  EXPECT_EQ(platform.Audio(), nullptr);  // nothing waits for the device in the constructor
  Engine engine{platform};
  ASSERT_TRUE(platform.WaitForAudio(10));
  engine.Frame(1.0 / 60);
  EXPECT_NE(AudioDevice::Current(), nullptr);
  EXPECT_EQ(AudioDevice::Current(), platform.Audio());
  unsetenv("SDL_AUDIODRIVER");
}
