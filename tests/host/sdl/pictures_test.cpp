// SPDX-License-Identifier: MIT
// Picture decoding and PNG encoding.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/base/log.h"
#include "host/scene/pictures.h"

using namespace host;

namespace {
// Alternates two colours by the parity of x + y, so (0, 0) is the half-transparent green and its
// right and lower neighbours are the opaque red. The alpha of 128 lets a round trip show whether
// transparency survives.
Texture Checker(int w, int h) {
  Texture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(x, y, (x + y) % 2 ? Color::FromBytes(200, 30, 60, 255) : Color::FromBytes(10, 220, 90, 128));
  return t;
}

// Appends the most significant byte first, the order PNG uses for lengths, sizes and checksums:
// 4096 goes in as 00 00 10 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A black 1-bit greyscale PNG: a few kilobytes as a file, width x height x 4 bytes once decoded.
// Only the first `rows` rows have image data when fewer are asked for.
std::vector<std::uint8_t> OneBitPng(std::uint32_t w, std::uint32_t h, std::uint32_t rows = UINT32_MAX) {
  // Bits are packed eight to a byte and rounded up: a width of 4097 needs 513 bytes for the bits,
  // so 514 with the filter byte.
  std::size_t rowBytes = 1 + (w + 7) / 8;  // the filter byte, then the bits
  // Zero serves both as the filter type "none" and as black pixels. With `rows` at 0 the buffer is
  // empty, and the header still claims the full height.
  std::vector<std::uint8_t> raw(rowBytes * std::min(rows, h), 0);
  // compressBound gives the worst case, so the buffer can't be too small. compress2 then
  // overwrites packedSize with the length really used, and the resize below drops the rest.
  uLongf packedSize = compressBound(raw.size());
  std::vector<std::uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), raw.size(), 9);
  packed.resize(packedSize);
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // A PNG chunk's length counts the data alone, while its checksum covers the type and the data.
  // That is why the two are joined in `typed` before crc32 runs.
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    Put32(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
  };
  std::vector<std::uint8_t> header;
  Put32(header, w);
  Put32(header, h);
  header.insert(header.end(), {1, 0, 0, 0, 0});  // 1 bit, greyscale, deflate, no filter, no interlace
  chunk("IHDR", header);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return png;
}

// A JPEG whose frame header claims another size.
std::vector<std::uint8_t> JpegClaiming(int w, int h) {
  // Starts from a real 8 x 8 JPEG and patches only its frame header, so the claim is the one thing
  // that doesn't match the image data.
  auto jpg = EncodeJpeg(Texture(8, 8, Color::FromBytes(9, 9, 9)));
  // Starts after the two-byte start marker. The bound keeps the writes up to i + 8 inside the
  // file.
  for (std::size_t i = 2; i + 9 < jpg.size(); i++) {
    if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
      // After FF C0 come two length bytes and one precision byte, then the height and the width,
      // high byte first. 20000 is written as 4E 20.
      jpg[i + 5] = static_cast<std::uint8_t>(h >> 8);
      jpg[i + 6] = static_cast<std::uint8_t>(h);
      jpg[i + 7] = static_cast<std::uint8_t>(w >> 8);
      jpg[i + 8] = static_cast<std::uint8_t>(w);
      break;
    }
  }
  return jpg;
}

}  // namespace

TEST(Pictures, SizesAreReadFromTheHeaderAlone) {
  // The 20-byte cut used below keeps the signature (8), the chunk's length and type (8) and the
  // width (4), but loses the height. A reader that checked only for the signature would go past
  // the end.
  auto png = EncodePng(Checker(7, 3));
  auto jpg = EncodeJpeg(Texture(40, 24, Color::FromBytes(1, 2, 3)));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int w, h;  // 0: no size
  } cases[] = {
      {"PNG", png, 7, 3},
      {"JPEG", jpg, 40, 24},
      {"PNG cut inside its header", {png.begin(), png.begin() + 20}, 0, 0},
      {"JPEG cut before its frame header", {jpg.begin(), jpg.begin() + 12}, 0, 0},
      {"neither", {'G', 'I', 'F', '8', '9', 'a'}, 0, 0},
  };
  for (auto& c : cases) {
    auto size = ReadPictureSize(c.bytes);
    if (c.w == 0) {
      EXPECT_FALSE(size) << c.what;
    } else {
      // Has to be an ASSERT: the next lines dereference `size`, which is empty when no size was
      // found.
      ASSERT_TRUE(size) << c.what;
      EXPECT_EQ(size->width, c.w) << c.what;
      EXPECT_EQ(size->height, c.h) << c.what;
    }
  }
}

TEST(Pictures, PicturesOverThePixelBudgetAreRefusedBeforeDecoding) {
  // No rows of data at all, yet the header claims 268,435,456 pixels, which would be 1 GB at four
  // bytes each.
  auto tinyClaim = OneBitPng(16384, 16384, 0);
  ASSERT_LE(tinyClaim.size(), 70u);
  // The budget is pinned from both sides: 4096 x 1024 is 4,194,304 pixels and decodes, while one
  // more column makes 4,195,328 and is refused.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool decodes;
  } cases[] = {
      {"a 68-byte PNG claiming 16384 x 16384", tinyClaim, false},
      {"a 1-bit PNG of 4096 x 4096 (64 MB decoded)", OneBitPng(4096, 4096), false},
      {"one column over the budget", OneBitPng(4097, 1024), false},
      {"a JPEG claiming 20000 x 20000", JpegClaiming(20000, 20000), false},
      {"exactly the budget", OneBitPng(4096, 1024), true},
  };
  for (auto& c : cases) {
    // A new capture for each case, so a warning from an earlier picture can't satisfy the check
    // for this one.
    LogCapture log;
    auto picture = DecodePicture(c.bytes);
    EXPECT_EQ(picture.has_value(), c.decodes) << c.what;
    if (!c.decodes) {
      // Several of these files would fail in a decoder anyway. The wording of the warning shows
      // that the size check turned them away first.
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "before decoding")) << c.what;
    }
  }
  auto edge = DecodePicture(OneBitPng(4096, 1024));
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->Width(), 4096);
  EXPECT_EQ(edge->Height(), 1024);
}

TEST(Pictures, PngRoundTripKeepsEveryPixelAndTheSize) {
  Texture t = Checker(7, 3);
  auto png = EncodePng(t);
  ASSERT_GT(png.size(), 8u);
  auto back = DecodePicture(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 7);
  EXPECT_EQ(back->Height(), 3);
  // PNG is lossless, so the raw bytes must match exactly, the pixels with alpha 128 included.
  EXPECT_EQ(back->Pixels(), t.Pixels());
}

TEST(Pictures, JpegDecodesToItsOwnSize) {
  Texture t(40, 24, Color::FromBytes(250, 120, 20));
  auto jpg = EncodeJpeg(t, 95);
  ASSERT_FALSE(jpg.empty());
  auto back = DecodePicture(jpg);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 40);
  EXPECT_EQ(back->Height(), 24);
  Color c = back->GetPixel(20, 12);
  // JPEG is lossy, so the colour may drift by 0.04, about 10 steps of 255. Alpha is compared
  // exactly, because JPEG stores none and the decoder has to fill it in as opaque.
  EXPECT_NEAR(c.r, 250 / 255.f, 0.04f);
  EXPECT_NEAR(c.g, 120 / 255.f, 0.04f);
  EXPECT_EQ(c.a, 1);
}

TEST(Pictures, BadBytesAreRefusedWithAWarning) {
  auto png = EncodePng(Checker(16, 16));
  // In order: nothing at all, another format, a PNG signature followed by rubbish, a real PNG cut
  // in half, and a JPEG that stops just after its first markers.
  std::vector<std::vector<std::uint8_t>> cases = {
      {},
      {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},
      {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3},
      std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 0},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    LogCapture log;
    EXPECT_FALSE(DecodePicture(cases[i])) << "case " << i;
    // Exactly one warning: a refusal is neither silent nor reported twice.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "case " << i;
  }
  EXPECT_EQ(SpriteFromBytes(cases[1]), nullptr);
}

TEST(Pictures, CropClipsToTheTexture) {
  Texture t = Checker(10, 10);
  // Asks for columns 8 to 12 and rows -2 to 2. Only columns 8 and 9 and rows 0 to 2 exist, which
  // leaves 2 x 3.
  Texture c = t.Crop(8, -2, 5, 5);
  EXPECT_EQ(c.Width(), 2);
  EXPECT_EQ(c.Height(), 3);
  // The crop's origin is the clipped corner (8, 0), not the requested (8, -2). In a checker
  // pattern, a shift of one pixel along either axis would show the other colour.
  EXPECT_EQ(c.GetPixel(0, 0), t.GetPixel(8, 0));
}
