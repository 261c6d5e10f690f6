// SPDX-License-Identifier: MIT
#pragma once
// Screen captures at the end of the frame, whole or cropped to a rectangle, handed to a callback
// as an image or as a picture. A rectangle's x and y are its centre's offset from the screen's
// centre (y up) and its width and height its size, all in screen pixels.
#include <functional>
#include <memory>
#include <optional>

#include "host/scene/camera.h"
#include "host/scene/game_object.h"
#include "host/scene/routine.h"
#include "host/scene/texture.h"

namespace brainory {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// The pixels of the capture that a crop takes, rows counted from the top; empty when the
// rectangle lies wholly outside the screen.
struct CropArea {
  int column = 0, row = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

using ImageCallback = std::function<void(std::shared_ptr<host::Texture>)>;
using PictureCallback = std::function<void(std::shared_ptr<host::Sprite>)>;

// Runs the captures of one camera; made on the camera's object on first use.
class TakeScreenshotInstance : public host::Component {
 public:
  void TakeScreenshot(ImageCallback callback, std::optional<ScreenRect> rect);
  void TakeScreenshotAsSprite(PictureCallback callback, std::optional<ScreenRect> rect);

 private:
  host::Routine Capture(ImageCallback callback, std::optional<ScreenRect> rect);
};

class Screenshot {
 public:
  // The main camera when none is given.
  static void TakeScreenshot(ImageCallback callback, std::optional<ScreenRect> rect = std::nullopt,
                             host::Camera* camera = nullptr);
  static void TakeScreenshotAsSprite(PictureCallback callback, std::optional<ScreenRect> rect = std::nullopt,
                                     host::Camera* camera = nullptr);
  // The region the element is drawn in.
  static void TakeScreenshot(host::GameObject* element, ImageCallback callback);
  static void TakeScreenshotAsSprite(host::GameObject* element, PictureCallback callback);

  static TakeScreenshotInstance* GetInstance(host::Camera* camera);

  // The crop of a screen of this size: X, Y, W, H the rectangle truncated toward zero, the first
  // column X + width / 2 - W / 2 and the first row from the bottom Y + height / 2 - H / 2 (integer
  // divisions), then clamped to the screen.
  static CropArea Area(int screenWidth, int screenHeight, ScreenRect rect);
  // The crop of a capture; nullopt (logged) when nothing of the rectangle is on the screen.
  static std::optional<host::Texture> Crop(const host::Texture& capture, ScreenRect rect);
  // The rectangle of an element as it is drawn now.
  static ScreenRect RectOf(const host::GameObject& element);
};

}  // namespace brainory
