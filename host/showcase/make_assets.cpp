// SPDX-License-Identifier: MIT
// Writes the showcase's picture into the assets folder. brainory_make_assets ASSETS_DIR
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "host/scene/pictures.h"

namespace {

// Draws a round star badge pixel by pixel, encodes it as PNG and writes it to
// pictures/showcase.png under the folder named on the command line. The exit code is 0 on success,
// 1 when encoding or writing fails and 2 for a wrong argument count.
constexpr double kPi = 3.14159265358979323846;

// A round badge with a star, in the game's colours.
host::Texture Badge(int size) {
  host::Texture t(size, size);
  double c = (size - 1) / 2.0, r = size / 2.0 - 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double dx = x - c, dy = c - y, d = std::sqrt(dx * dx + dy * dy);
      if (d > r) continue;
      double a = std::atan2(dy, dx) - kPi / 2;
      // Star radius by angle: five points.
      double k = std::fmod(std::fabs(a) + 100 * kPi / 5, 2 * kPi / 5) / (2 * kPi / 5);
      // k runs from 0 to 1 across each fifth of a turn: at either end the star's edge lies at 0.70
      // r (a point), at 0.5 it drops to 0.38 r (a notch).
      double star = r * (0.38 + 0.32 * std::fabs(1 - 2 * k));
      host::Color col = d < star ? host::Color{1.0f, 0.84f, 0.25f, 1} : host::Color{0.16f, 0.47f, 0.93f, 1};
      // At size 256 the white rim starts at 115.76 from the centre, well outside the star's points
      // at 88.2.
      if (d > r - size * 0.04) col = host::Color::White();
      t.SetPixel(x, y, col);
    }
  t.name = "showcase";
  return t;
}

bool Write(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Empty bytes must be tested apart, since writing nothing leaves the stream good.
  return static_cast<bool>(out) && !bytes.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: brainory_make_assets ASSETS_DIR\n";
    return 2;
  }
  std::filesystem::path root = argv[1];
  bool ok = Write(root / "pictures" / "showcase.png", host::EncodePng(Badge(256)));
  if (!ok) std::cerr << "brainory_make_assets: could not write into " << root << "\n";
  return ok ? 0 : 1;
}
