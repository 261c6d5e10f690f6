// SPDX-License-Identifier: MIT
#pragma once
// Pictures in memory: Texture holds RGBA pixels, Sprite a region of one with a pivot.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/scene/math.h"

namespace host {

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, Color fill = Color::Clear());

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // RGBA, 8 bits a channel, rows from the top.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  std::vector<std::uint8_t>& MutablePixels() {
    Touch();
    return pixels_;
  }
  // x from the left, y from the top; outside the texture reads as clear.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Replaces the pixels with an image of another size (decoders use it).
  void Reset(int width, int height, std::vector<std::uint8_t> rgba);
  // A copy of a region (x, y from the top-left), clipped to the texture.
  Texture Crop(int x, int y, int width, int height) const;

  // Changes whenever the pixels change, so renderers know when to upload again.
  std::uint64_t Version() const { return version_; }
  std::uint64_t Id() const { return id_; }
  std::string name;

 private:
  void Touch();
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
  std::uint64_t id_ = NextId();
  static std::uint64_t NextId();
};

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;                 // pixels of the texture, x, y from the top-left
  Vector2 pivot{0.5f, 0.5f};  // 0..1 of the rect
  std::string name;
  // For sliced drawing: the corners' widths in pixels (left, bottom, right, top) that keep their
  // size while the middle stretches; one pixel of the picture is one reference unit.
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f});
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot);
};

}  // namespace host
