// SPDX-License-Identifier: MIT
#include "app/social/screenshot.h"

#include <algorithm>

#include "host/base/log.h"
#include "host/scene/draw_list.h"
#include "host/scene/engine.h"
#include "host/scene/input.h"

namespace brainory {

// Turns a rectangle measured from the screen's centre into pixels of a capture, and runs the
// captures as routines on a component of the camera's object. The static calls find or add that
// component, its routine waits for the frame's end, captures, crops through Crop and Area, and
// calls back. The sprite variants wrap the image callback and take the same path. A failure is
// logged and the callback is then not called.
CropArea Screenshot::Area(int screenWidth, int screenHeight, ScreenRect rect) {
  int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
  int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
  // Tested after truncation, so a width of 0.9 counts as 0 and gives an empty area.
  if (w <= 0 || h <= 0) return {};
  // On a 1920 x 1080 screen a 400 x 200 rectangle at 0, 0 starts at column 960 - 200 = 760 and at
  // row 540 - 100 = 440 from the bottom. Moved to x = 900 it spans columns 1660 to 2060; the clamp
  // ends it at 1920 and leaves a width of 260.
  int column = x + screenWidth / 2 - w / 2;
  int rowFromBottom = y + screenHeight / 2 - h / 2;
  // A rectangle that reaches past an edge keeps only what lies on the screen.
  int left = std::clamp(column, 0, screenWidth), right = std::clamp(column + w, 0, screenWidth);
  int bottom = std::clamp(rowFromBottom, 0, screenHeight), top = std::clamp(rowFromBottom + h, 0, screenHeight);
  // The rows were counted from the bottom and a capture counts them from the top, so the first row
  // is the distance from the upper edge.
  return {left, screenHeight - top, right - left, top - bottom};
}

std::optional<host::Texture> Screenshot::Crop(const host::Texture& capture, ScreenRect rect) {
  CropArea a = Area(capture.Width(), capture.Height(), rect);
  if (a.Empty()) {
    host::Log::Error("Screenshot > the crop " + std::to_string(rect.x) + ", " + std::to_string(rect.y) + " (" +
                     std::to_string(rect.width) + " x " + std::to_string(rect.height) + ") lies outside the " +
                     std::to_string(capture.Width()) + " x " + std::to_string(capture.Height()) + " screen");
    return std::nullopt;
  }
  return capture.Crop(a.column, a.row, a.width, a.height);
}

ScreenRect Screenshot::RectOf(const host::GameObject& element) {
  host::Rect r = host::ScreenRectOf(element);
  float w = static_cast<float>(host::Screen::Width()), h = static_cast<float>(host::Screen::Height());
  host::Vector2 c = r.center();
  // The element's y runs down from the top and ScreenRect's runs up from the centre: at a height
  // of 1080, a centre at y = 300 becomes 540 - 300 = 240.
  return {c.x - w / 2, h / 2 - c.y, r.width, r.height};
}

// The parameters are taken by value because the routine goes on after its caller has returned.
host::Routine TakeScreenshotInstance::Capture(ImageCallback callback, std::optional<ScreenRect> rect) {
  co_await host::EndOfFrame();
  auto capture = host::ScreenCapture::Capture();
  if (!capture) {
    host::Log::Error("Screenshot > the screen could not be captured");
    co_return;
  }
  if (rect) {
    capture = Screenshot::Crop(*capture, *rect);
    if (!capture) co_return;
  }
  if (callback) callback(std::make_shared<host::Texture>(std::move(*capture)));
}

void TakeScreenshotInstance::TakeScreenshot(ImageCallback callback, std::optional<ScreenRect> rect) {
  StartRoutine(Capture(std::move(callback), rect));
}

void TakeScreenshotInstance::TakeScreenshotAsSprite(PictureCallback callback, std::optional<ScreenRect> rect) {
  TakeScreenshot(
      [callback = std::move(callback)](std::shared_ptr<host::Texture> image) {
        // The wrapping lambda is itself never empty, so Capture's own check cannot notice an empty
        // callback; it is tested here.
        if (callback) callback(host::Sprite::Create(std::move(image), {0.5f, 0.5f}));
      },
      rect);
}

TakeScreenshotInstance* Screenshot::GetInstance(host::Camera* camera) {
  if (!camera) camera = host::Camera::Main();
  if (!camera) {
    host::Log::Error("Screenshot > no camera to capture with");
    return nullptr;
  }
  auto* instance = camera->GetComponent<TakeScreenshotInstance>();
  // The component is reused once it is there, so repeated captures do not pile up components on
  // the camera.
  return instance ? instance : camera->Owner()->AddComponent<TakeScreenshotInstance>();
}

void Screenshot::TakeScreenshot(ImageCallback callback, std::optional<ScreenRect> rect, host::Camera* camera) {
  if (auto* instance = GetInstance(camera)) instance->TakeScreenshot(std::move(callback), rect);
}

void Screenshot::TakeScreenshotAsSprite(PictureCallback callback, std::optional<ScreenRect> rect, host::Camera* camera) {
  if (auto* instance = GetInstance(camera)) instance->TakeScreenshotAsSprite(std::move(callback), rect);
}

void Screenshot::TakeScreenshot(host::GameObject* element, ImageCallback callback) {
  if (!element) {
    host::Log::Error("Screenshot > no element to capture");
    return;
  }
  // The rectangle is measured now but the pixels are taken at the frame's end, so the element
  // should stay in place until then.
  TakeScreenshot(std::move(callback), RectOf(*element), host::Camera::Main());
}

void Screenshot::TakeScreenshotAsSprite(host::GameObject* element, PictureCallback callback) {
  if (!element) {
    host::Log::Error("Screenshot > no element to capture");
    return;
  }
  TakeScreenshotAsSprite(std::move(callback), RectOf(*element), host::Camera::Main());
}

}  // namespace brainory
