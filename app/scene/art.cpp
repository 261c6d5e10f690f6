#include "app/scene/art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace brainory::art {

namespace {

using host::Color;
constexpr float kPi = 3.14159265358979f;

// The colour at a point of the unit square (x right, y up); alpha 0 outside the shape.
using Shader = std::function<Color(float x, float y)>;

// Four by four samples a pixel: the edges come out smooth.
std::shared_ptr<host::Sprite> Paint(const std::string& key, int w, int h, const Shader& shade) {
  static std::map<std::string, std::shared_ptr<host::Sprite>> cache;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto tex = std::make_shared<host::Texture>(w, h);
  auto& px = tex->MutablePixels();
  constexpr int n = 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / n) / static_cast<float>(w);
          float v = 1 - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / n) / static_cast<float>(h);
          Color c = shade(u, v);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
      p[0] = byte(a > 0 ? r / a : 1);
      p[1] = byte(a > 0 ? g / a : 1);
      p[2] = byte(a > 0 ? b / a : 1);
      p[3] = byte(a / (n * n));
    }
  tex->name = key;
  auto sprite = host::Sprite::Create(tex);
  sprite->name = key;
  cache[key] = sprite;
  return sprite;
}

Color White(bool inside) { return inside ? Color::White() : Color::Clear(); }

bool InDisc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

bool InRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
  return InDisc(x, y, cx, cy, r);
}

bool InPolygon(float x, float y, const std::vector<std::pair<float, float>>& poly) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    auto [xi, yi] = poly[i];
    auto [xj, yj] = poly[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

std::vector<std::pair<float, float>> StarPoints(float cx, float cy, float outer, float inner) {
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i < 10; ++i) {
    float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
    float r = i % 2 == 0 ? outer : inner;
    pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return pts;
}

}  // namespace

std::shared_ptr<host::Sprite> Rounded(int radius) {
  int size = 2 * radius + 2;
  auto sprite = Paint("rounded-" + std::to_string(radius), size, size, [size, radius](float x, float y) {
    float r = static_cast<float>(radius) / static_cast<float>(size);
    return White(InRoundedBox(x, y, 0, 0, 1, 1, r));
  });
  sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = static_cast<float>(radius);
  return sprite;
}

std::shared_ptr<host::Sprite> Disc(int diameter) {
  return Paint("disc-" + std::to_string(diameter), diameter, diameter,
               [](float x, float y) { return White(InDisc(x, y, 0.5f, 0.5f, 0.5f)); });
}

std::shared_ptr<host::Sprite> Star(int size, host::Color color) {
  auto pts = StarPoints(0.5f, 0.47f, 0.5f, 0.21f);
  std::string key = "star-" + std::to_string(size) + "-" + std::to_string(color.r) + std::to_string(color.g) +
                    std::to_string(color.b) + std::to_string(color.a);
  return Paint(key, size, size, [pts, color](float x, float y) { return InPolygon(x, y, pts) ? color : Color::Clear(); });
}

std::shared_ptr<host::Sprite> Lock(int size) {
  return Paint("lock-" + std::to_string(size), size, size, [](float x, float y) {
    bool body = InRoundedBox(x, y, 0.18f, 0.08f, 0.82f, 0.56f, 0.08f);
    float d = std::hypot(x - 0.5f, y - 0.56f);
    bool shackle = y >= 0.5f && d <= 0.25f && d >= 0.15f;
    bool hole = InDisc(x, y, 0.5f, 0.34f, 0.07f);
    return White((body && !hole) || shackle);
  });
}

std::shared_ptr<host::Sprite> Arc(int size) {
  return Paint("arc-" + std::to_string(size), size, size, [](float x, float y) {
    float d = std::hypot(x - 0.5f, y - 0.5f);
    float a = std::atan2(y - 0.5f, x - 0.5f);
    return Color{1, 1, 1, d <= 0.5f && d >= 0.38f && a > -kPi / 2 ? 1.f : 0.f};
  });
}

std::shared_ptr<host::Sprite> FacePicture(int size, Face face) {
  const Color skin = Color::FromBytes(255, 200, 61), ink = Color::FromBytes(74, 52, 26), tear = Color::FromBytes(86, 170, 240);
  return Paint("face-" + std::to_string(static_cast<int>(face)) + "-" + std::to_string(size), size, size,
               [=](float x, float y) {
                 if (face == Face::Crying && InDisc(x, y, 0.31f, 0.42f, 0.07f) && y < 0.5f) return tear;
                 if (!InDisc(x, y, 0.5f, 0.5f, 0.47f)) return Color::Clear();
                 if (InDisc(x, y, 0.34f, 0.6f, 0.06f) || InDisc(x, y, 0.66f, 0.6f, 0.06f)) return ink;
                 float d = std::hypot(x - 0.5f, y - (face == Face::Happy ? 0.46f : 0.12f));
                 bool mouth = d >= 0.2f && d <= 0.26f && std::fabs(x - 0.5f) < 0.19f &&
                              (face == Face::Happy ? y < 0.4f : y > 0.28f);
                 return mouth ? ink : skin;
               });
}

std::shared_ptr<host::Sprite> Cup(int size) {
  const Color gold = Color::FromBytes(245, 184, 0), light = Color::FromBytes(255, 220, 92);
  return Paint("cup-" + std::to_string(size), size, size, [=](float x, float y) {
    bool bowl = y >= 0.42f && y <= 0.9f && std::fabs(x - 0.5f) <= 0.26f - (0.9f - y) * 0.12f;
    bool bottom = InDisc(x, y, 0.5f, 0.48f, 0.2f) && y < 0.48f;
    float hl = std::hypot(x - 0.24f, y - 0.7f), hr = std::hypot(x - 0.76f, y - 0.7f);
    bool handles = (hl <= 0.14f && hl >= 0.08f && x < 0.26f) || (hr <= 0.14f && hr >= 0.08f && x > 0.74f);
    bool stem = std::fabs(x - 0.5f) <= 0.05f && y >= 0.2f && y <= 0.3f;
    bool base = InRoundedBox(x, y, 0.3f, 0.08f, 0.7f, 0.2f, 0.03f);
    bool shine = std::fabs(x - 0.4f) <= 0.03f && y >= 0.55f && y <= 0.84f;
    if (shine) return light;
    return bowl || bottom || handles || stem || base ? gold : Color::Clear();
  });
}

}  // namespace brainory::art
