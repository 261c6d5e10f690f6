// SPDX-License-Identifier: MIT
// Picture sizes from the PNG and JPEG headers, read before anything is decoded.
#include <cstring>

#include "host/scene/pictures.h"

namespace host {
namespace {

std::uint32_t Big32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
int Big16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

std::optional<PictureSize> PngSize(std::span<const std::uint8_t> b) {
  // Signature, then the IHDR chunk: length 13, "IHDR", width, height.
  if (b.size() < 24 || Big32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0) return std::nullopt;
  std::uint32_t w = Big32(&b[16]), h = Big32(&b[20]);
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
  return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

bool IsStartOfFrame(std::uint8_t m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

std::optional<PictureSize> JpegSize(std::span<const std::uint8_t> b) {
  std::size_t p = 2;  // past the start-of-image marker
  while (p + 1 < b.size()) {
    if (b[p] != 0xFF) return std::nullopt;
    std::uint8_t m = b[p + 1];
    p += 2;
    if (m == 0xFF) {  // fill byte
      p--;
      continue;
    }
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue;  // markers without a segment
    if (m == 0xD9 || m == 0xDA) return std::nullopt;      // the image ends or its data begins: no frame header
    if (p + 2 > b.size()) return std::nullopt;
    std::size_t length = static_cast<std::size_t>(Big16(&b[p]));
    if (length < 2 || p + length > b.size()) return std::nullopt;
    if (IsStartOfFrame(m)) {
      if (length < 7) return std::nullopt;
      int h = Big16(&b[p + 3]), w = Big16(&b[p + 5]);
      if (w == 0 || h == 0) return std::nullopt;  // a height given only later (DNL) is not taken
      return PictureSize{w, h};
    }
    p += length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(std::span<const std::uint8_t> b) {
  static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return PngSize(b);
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return JpegSize(b);
  return std::nullopt;
}

bool WithinPictureBudget(PictureSize size) {
  return size.width > 0 && size.height > 0 && size.width <= kMaxPictureSide && size.height <= kMaxPictureSide &&
         static_cast<std::int64_t>(size.width) * size.height <= kMaxPicturePixels;
}

}  // namespace host
