// SPDX-License-Identifier: MIT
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

struct PictureSize {
  int width = 0;
  int height = 0;
};

// What a picture may decode to: the game's largest picture is 320 x 240, and a file that
// claims more than a few megapixels is refused before it is decoded.
inline constexpr std::int64_t kMaxPicturePixels = 4 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 16384;

// The size a PNG or JPEG file declares in its header, read without decoding; nullopt when the
// bytes are neither or the header is cut short or declares no size.
std::optional<PictureSize> ReadPictureSize(std::span<const std::uint8_t> bytes);
bool WithinPictureBudget(PictureSize size);

// PNG or JPEG bytes to an image of the file's own size; nullopt, logged, for anything else
// (other formats, damaged files, pictures over the budget above, refused from their header).
std::optional<Texture> DecodePicture(std::span<const std::uint8_t> bytes);
// The same as a sprite covering the whole picture.
std::shared_ptr<Sprite> SpriteFromBytes(std::span<const std::uint8_t> bytes, Vector2 pivot = {0.5f, 0.5f});
// PNG file bytes; empty, logged, when encoding fails.
std::vector<std::uint8_t> EncodePng(const Texture& texture);
// JPEG file bytes at a quality of 1..100 (for tests and tools); empty on failure.
std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality = 90);

}  // namespace host
