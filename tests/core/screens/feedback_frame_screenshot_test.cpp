// SPDX-License-Identifier: MIT
// The feedback frame drawn offscreen by the software renderer (saved as feedback_frame.png in
// the test's folder for a look).
#include <gtest/gtest.h>

#include <fstream>

#include "app/feedback/feedback_frame.h"
#include "core/services/dependency_service.h"
#include "host/scene/camera.h"
#include "host/scene/pictures.h"
#include "host/scene/scene.h"
#include "host/sdl/sdl_platform.h"

namespace {

TEST(FeedbackFrameShot, TheCardSitsOnADimmedScreenWithItsTexts) {
  host::sdl::SdlPlatform platform{host::sdl::Options{540, 960, "test", true, false, false}};
  ASSERT_TRUE(platform.Ok());
  host::Engine engine{platform};
  host::Ref<vornix::feedback::FeedbackFrame> frame;
  {
    host::Scene::BuildScope scope(engine.GetScene());
    auto* camera = host::GameObject::Create("Main Camera")->AddComponent<host::Camera>();
    camera->clearFlags = host::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = host::Color::White();
    host::GameObject* screen = host::GameObject::Create("Screen");
    screen->Transform().sizeDelta = {1080, 1920};
    screen->AddComponent<host::Canvas>();
    screen->AddComponent<host::Image>()->color = host::Color::FromBytes(236, 241, 250);
    frame = brainory::BuildFeedbackFrame(screen);
  }
  engine.Frame(1.0 / 60);
  frame->Show();
  frame->message->SetText("В вопросе про Луну перепутаны ответы.");
  frame->OnSendFailed("Internal Server Error");
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  auto shot = platform.CaptureScreen();
  ASSERT_TRUE(shot);
  auto png = host::EncodePng(*shot);
  std::ofstream("feedback_frame.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                               static_cast<std::streamsize>(png.size()));
  // Beside the card the screen shows through the backdrop, darkened.
  host::Color backdrop = shot->GetPixel(5, 5);
  EXPECT_LT(backdrop.r, 0.5f);
  // Inside the card, above the title: the card's own light colour.
  host::Color card = shot->GetPixel(270, 480 - 330);
  EXPECT_GT(card.r, 0.95f);
  vornix::DependencyService::Cleanup();
}

}  // namespace
