// Picture decoding and PNG encoding.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/base/log.h"
#include "host/scene/pictures.h"

using namespace host;

namespace {
// Neighbouring pixels differ in every channel, alpha included, so a shifted row or a lost alpha
// shows up. Pixels with an even x + y, such as (0, 0), are the half-transparent ones.
Texture Checker(int w, int h) {
  Texture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(x, y, (x + y) % 2 ? Color::FromBytes(200, 30, 60, 255) : Color::FromBytes(10, 220, 90, 128));
  return t;
}
}  // namespace

TEST(Pictures, PngRoundTripKeepsEveryPixelAndTheSize) {
  // Unequal sides would reveal a swapped width and height. PNG is lossless, so the pixels can be
  // compared exactly.
  Texture t = Checker(7, 3);
  auto png = EncodePng(t);
  ASSERT_GT(png.size(), 8u);
  auto back = DecodePicture(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 7);
  EXPECT_EQ(back->Height(), 3);
  EXPECT_EQ(back->Pixels(), t.Pixels());
}

TEST(Pictures, JpegDecodesToItsOwnSize) {
  // One flat colour keeps the JPEG loss small, and the tolerance of 0.04 is about ten steps of
  // 255. JPEG carries no alpha, so the result is opaque.
  Texture t(40, 24, Color::FromBytes(250, 120, 20));
  auto jpg = EncodeJpeg(t, 95);
  ASSERT_FALSE(jpg.empty());
  auto back = DecodePicture(jpg);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 40);
  EXPECT_EQ(back->Height(), 24);
  Color c = back->GetPixel(20, 12);
  EXPECT_NEAR(c.r, 250 / 255.f, 0.04f);
  EXPECT_NEAR(c.g, 120 / 255.f, 0.04f);
  EXPECT_EQ(c.a, 1);
}

TEST(Pictures, BadBytesAreRefusedWithAWarning) {
  auto png = EncodePng(Checker(16, 16));
  // In order: no bytes, a GIF header, a PNG signature followed by rubbish, a PNG cut in half, and
  // the bare start of a JPEG.
  std::vector<std::vector<std::uint8_t>> cases = {
      {},
      {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},
      {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3},
      std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 0},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A new capture for each case, so exactly one warning must come from that case alone.
    LogCapture log;
    EXPECT_FALSE(DecodePicture(cases[i])) << "case " << i;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "case " << i;
  }
  EXPECT_EQ(SpriteFromBytes(cases[1]), nullptr);
}

TEST(Pictures, CropClipsToTheTexture) {
  Texture t = Checker(10, 10);
  // Columns 8 to 12 are cut to 8 and 9, and rows -2 to 2 to 0 to 2, which leaves 2 by 3 pixels
  // with (8, 0) as the new corner.
  Texture c = t.Crop(8, -2, 5, 5);
  EXPECT_EQ(c.Width(), 2);
  EXPECT_EQ(c.Height(), 3);
  EXPECT_EQ(c.GetPixel(0, 0), t.GetPixel(8, 0));
}
