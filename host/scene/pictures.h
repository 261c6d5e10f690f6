#pragma once
// Pictures from file bytes and PNG encoding. The codec lives in the host_pictures library
// (SDL2_image behind this header), which needs no window: link it where pictures are decoded.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/scene/texture.h"

namespace host {

// PNG or JPEG bytes to an image of the file's own size; nullopt, logged, for anything else
// (other formats, damaged files, images over 16384 pixels a side).
std::optional<Texture> DecodePicture(std::span<const std::uint8_t> bytes);
// The same as a sprite covering the whole picture.
std::shared_ptr<Sprite> SpriteFromBytes(std::span<const std::uint8_t> bytes, Vector2 pivot = {0.5f, 0.5f});
// PNG file bytes; empty, logged, when encoding fails.
std::vector<std::uint8_t> EncodePng(const Texture& texture);
// JPEG file bytes at a quality of 1..100 (for tests and tools); empty on failure.
std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality = 90);

}  // namespace host
