// SPDX-License-Identifier: MIT
#include "host/scene/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace host {

namespace {
// Clamping first keeps values outside 0..1 from wrapping around in the byte; 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

std::uint64_t Texture::NextId() {
  // Atomic, so textures made on different threads get different ids.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// Negative sizes become 0, which gives an empty texture without pixels.
Texture::Texture(int width, int height, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  std::uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + i);
}

void Texture::Touch() { version_++; }

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  // Four bytes a pixel, row by row: in a texture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 =
  // 92.
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, Color c) {
  // Writes outside are ignored and leave the version as it was.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
  Touch();
}

// The buffer must hold exactly width * height * 4 bytes, 16 for a 2x2 image. Otherwise the texture
// becomes empty; the version rises either way.
void Texture::Reset(int width, int height, std::vector<std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    width = height = 0;
    rgba.clear();
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  Touch();
}

Texture Texture::Crop(int x, int y, int width, int height) const {
  // Both edges are clamped separately, so the part outside is cut off, not shifted in: x = -2 with
  // width 5 keeps columns 0 to 2.
  int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
  int x1 = std::clamp(x + std::max(0, width), 0, width_), y1 = std::clamp(y + std::max(0, height), 0, height_);
  Texture out(x1 - x0, y1 - y0);
  for (int row = y0; row < y1; ++row)
    std::copy_n(&pixels_[(static_cast<std::size_t>(row) * width_ + x0) * 4], (x1 - x0) * 4,
                &out.pixels_[static_cast<std::size_t>(row - y0) * out.width_ * 4]);
  out.name = name;
  return out;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot) {
  // Measured before the texture is moved away; without a texture the rect is empty.
  Rect r{0, 0, texture ? static_cast<float>(texture->Width()) : 0.f, texture ? static_cast<float>(texture->Height()) : 0.f};
  return Create(std::move(texture), r, pivot);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot) {
  auto s = std::make_shared<Sprite>();
  s->name = texture ? texture->name : std::string();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  return s;
}

}  // namespace host
