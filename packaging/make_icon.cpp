// SPDX-License-Identifier: MIT
// brainory-make-icon: the menu icon from the game's own artwork, the medallion of its main page
// (a category picture on a white disc) on a rounded square of the game's blue, at each size asked.
// Writes OUT/<size>x<size>/apps/NAME.png, the layout of an icon theme.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "app/scene/theme.h"
#include "host/scene/pictures.h"

namespace {

namespace fs = std::filesystem;

// Fractions of the icon's side. Icon themes leave a little room around the shape; the medallion's
// picture keeps 0.16 of the disc clear on each side.
struct Shape {
  float margin, corner, discRadius, pictureSide;
};
constexpr Shape kLarge{1.0f / 16, 0.19f, 0.34f, 0.46f};
// A few pixels wide, the picture takes every pixel it can.
constexpr Shape kSmall{0.0f, 0.2f, 0.44f, 0.62f};
constexpr int kSmallUpTo = 24;

struct Premultiplied {
  float r = 0, g = 0, b = 0, a = 0;
  void Over(host::Color c) {
    float k = c.a * (1 - a);
    r += c.r * k;
    g += c.g * k;
    b += c.b * k;
    a += k;
  }
};

bool InRoundedSquare(const Shape& shape, float x, float y) {
  float m = shape.margin, r = shape.corner;
  if (x < m || x > 1 - m || y < m || y > 1 - m) return false;
  float lo = m + r, hi = 1 - m - r;
  float dx = std::max({lo - x, 0.0f, x - hi}), dy = std::max({lo - y, 0.0f, y - hi});
  return dx * dx + dy * dy <= r * r;
}

host::Color Bilinear(const host::Texture& t, float u, float v) {
  float x = u * static_cast<float>(t.Width()) - 0.5f, y = v * static_cast<float>(t.Height()) - 0.5f;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // Premultiplied, so that transparent pixels do not darken the edges.
  auto at = [&](int px, int py) {
    host::Color c = t.GetPixel(px, py);
    return host::Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
  };
  host::Color top = host::Color::Lerp(at(x0, y0), at(x0 + 1, y0), fx);
  host::Color bottom = host::Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
  host::Color c = host::Color::Lerp(top, bottom, fy);
  if (c.a <= 0) return host::Color::Clear();
  return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

host::Texture Icon(const host::Texture& art, int size) {
  host::Texture icon(size, size);
  const Shape& shape = size <= kSmallUpTo ? kSmall : kLarge;
  // Enough samples a pixel that every pixel of the artwork counts at small sizes.
  int n = std::max(4, static_cast<int>(std::ceil(static_cast<float>(art.Width()) / (shape.pictureSide * static_cast<float>(size)))));
  float lo = 0.5f - shape.pictureSide / 2;
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      Premultiplied sum;
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          float x = (static_cast<float>(px) + (static_cast<float>(i) + 0.5f) / static_cast<float>(n)) / static_cast<float>(size);
          float y = (static_cast<float>(py) + (static_cast<float>(j) + 0.5f) / static_cast<float>(n)) / static_cast<float>(size);
          // Front to back: the picture, the disc, the square.
          Premultiplied s;
          float u = (x - lo) / shape.pictureSide, v = (y - lo) / shape.pictureSide;
          if (u >= 0 && u < 1 && v >= 0 && v < 1) s.Over(Bilinear(art, u, v));
          float dx = x - 0.5f, dy = y - 0.5f;
          if (dx * dx + dy * dy <= shape.discRadius * shape.discRadius) s.Over(brainory::theme::kCard);
          if (InRoundedSquare(shape, x, y)) s.Over(brainory::theme::kPrimary);
          sum.r += s.r;
          sum.g += s.g;
          sum.b += s.b;
          sum.a += s.a;
        }
      float count = static_cast<float>(n * n);
      float a = sum.a / count;
      icon.SetPixel(px, py, a <= 0 ? host::Color::Clear() : host::Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a});
    }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"brainory-make-icon: the menu icon at several sizes from a picture of the game"};
  std::string artwork, out, name;
  std::vector<int> sizes;
  app.add_option("artwork", artwork, "PNG picture for the middle of the icon")->required()->check(CLI::ExistingFile);
  app.add_option("out", out, "icon theme folder to write into")->required();
  app.add_option("name", name, "icon name (the file name without .png)")->required();
  app.add_option("sizes", sizes, "sizes in pixels")->required()->check(CLI::Range(8, 1024));
  CLI11_PARSE(app, argc, argv);

  std::ifstream in(artwork, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto art = host::DecodePicture(bytes);
  if (!art) {
    std::cerr << "brainory-make-icon: " << artwork << " is no picture\n";
    return 1;
  }
  for (int size : sizes) {
    std::string side = std::to_string(size);
    fs::path folder = fs::path(out) / (side + "x" + side) / "apps";
    fs::create_directories(folder);
    auto png = host::EncodePng(Icon(*art, size));
    std::ofstream file(folder / (name + ".png"), std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !file) {
      std::cerr << "brainory-make-icon: cannot write " << (folder / (name + ".png")).string() << "\n";
      return 1;
    }
  }
  return 0;
}
