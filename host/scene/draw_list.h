// SPDX-License-Identifier: MIT
#pragma once
// What a frame draws, in order, with the geometry already resolved to screen pixels. Built by
// the frame loop after layout; backends rasterise it, hit-testing and tests read it.
#include <string>
#include <vector>

#include "host/scene/graphics.h"

namespace host {

class Scene;

struct DrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  GameObject* object = nullptr;
  Graphic* graphic = nullptr;  // an Image or a Text, by kind
  // The object's own space to screen pixels (x right, y down).
  Affine2D toScreen;
  Rect rect;    // in the object's own space
  Color color;  // after canvas-group fades, button tints and animator flashes
  int sortingOrder = 0;
  bool raycast = false;  // takes pointer hits
  float textScale = 1;   // screen pixels per font unit of this object

  const Image* image() const { return kind == Kind::Image ? static_cast<const Image*>(graphic) : nullptr; }
  const Text* text() const { return kind == Kind::Text ? static_cast<const Text*>(graphic) : nullptr; }
  // Whether a screen point falls inside the rectangle.
  bool Contains(Vector2 screenPixelsTopDown) const;
};

struct DrawList {
  std::vector<DrawItem> items;
  int width = 0, height = 0;  // screen pixels
  Color background = Color::Black();
  std::int64_t frame = 0;
};

// Layout groups and fitters, parents first; overlay canvases take the screen's size.
void RunLayout(Scene& scene);
DrawList BuildDrawList(Scene& scene);
// Where an object's rectangle is drawn, in screen pixels from the top-left corner (the bounds of
// its corners when rotated), as the draw list would place it now.
Rect ScreenRectOf(const GameObject& object);

}  // namespace host
