// SPDX-License-Identifier: MIT
#include "app/scene/art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace brainory::art {

namespace {

using host::Color;
// Paints the sprites pixel by pixel from small functions that give the colour at a point of the
// unit square. Most painters build a key from their parameters and pass it with a shader to Paint,
// which samples the shader and keeps the finished sprite under that key; Disc works out its own
// coverage and keeps its sprites by diameter. The shaders are put together from the point tests
// and distances defined first. Both caches hand out shared sprites, so a change made to a returned
// sprite is seen by everyone who holds it, and neither takes a lock, so calls must not overlap on
// two threads.
constexpr float kPi = 3.14159265358979f;

// The colour at a point of the unit square (x right, y up); alpha 0 outside the shape.
using Shader = std::function<Color(float x, float y)>;

// A pixel whose four corners agree takes that colour; the others (the edges) are sampled four
// by four, so the edges come out smooth at a fraction of the cost of sampling every pixel.
std::shared_ptr<host::Sprite> Paint(const std::string& key, int w, int h, const Shader& shade) {
  // The key alone identifies a picture: the shader is not compared, so a key must include every
  // parameter its shader depends on, or a later call gets the earlier picture. The map holds a
  // reference, so sprites last until the program ends.
  static std::map<std::string, std::shared_ptr<host::Sprite>> cache;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto tex = std::make_shared<host::Texture>(w, h);
  auto& px = tex->MutablePixels();
  // Turns pixel coordinates into unit ones and flips y: pixel row 0 is y = 1, the top of the
  // shape, and row h is y = 0.
  auto at = [&](float x, float y) { return shade(x / static_cast<float>(w), 1 - y / static_cast<float>(h)); };
  // Neighbouring pixels share corners, hence one more than the pixels each way: a 100 by 100
  // picture takes 10,201 shader calls here instead of 40,000.
  std::vector<Color> corners(static_cast<std::size_t>(w + 1) * (h + 1));
  for (int y = 0; y <= h; ++y)
    for (int x = 0; x <= w; ++x)
      corners[static_cast<std::size_t>(y) * (w + 1) + x] = at(static_cast<float>(x), static_cast<float>(y));
  // Adding a half before the cut rounds to the nearest step: 0.5 gives 128, and 1 gives 255
  // without overflowing.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
  constexpr int n = 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color& c00 = corners[static_cast<std::size_t>(y) * (w + 1) + x];
      const Color& c10 = corners[static_cast<std::size_t>(y) * (w + 1) + x + 1];
      const Color& c01 = corners[static_cast<std::size_t>(y + 1) * (w + 1) + x];
      const Color& c11 = corners[static_cast<std::size_t>(y + 1) * (w + 1) + x + 1];
      Color c = c00;
      // Only the corners decide whether a pixel is sampled further, so a detail small enough to
      // fit between them does not show.
      if (!(c00 == c10 && c00 == c01 && c00 == c11)) {
        float r = 0, g = 0, b = 0, a = 0;
        for (int sy = 0; sy < n; ++sy)
          for (int sx = 0; sx < n; ++sx) {
            Color s = at(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / n,
                         static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / n);
            // Colours are weighted by alpha so that clear samples do not darken the edge. With 4
            // of 16 samples white and the rest clear, r is 4 / 4 = 1 and alpha is 4 / 16 = 0.25:
            // white at a quarter strength, not grey.
            r += s.r * s.a;
            g += s.g * s.a;
            b += s.b * s.a;
            a += s.a;
          }
        c = a > 0 ? Color{r / a, g / a, b / a, a / (n * n)} : Color::Clear();
      }
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      // Clear pixels are stored as white rather than black, so filtering a scaled sprite does not
      // pull a dark fringe into its edges.
      p[0] = byte(c.a > 0 ? c.r : 1);
      p[1] = byte(c.a > 0 ? c.g : 1);
      p[2] = byte(c.a > 0 ? c.b : 1);
      p[3] = byte(c.a);
    }
  tex->name = key;
  auto sprite = host::Sprite::Create(tex);
  sprite->name = key;
  cache[key] = sprite;
  return sprite;
}

float Dist(float x, float y) { return std::sqrt(x * x + y * y); }

Color White(bool inside) { return inside ? Color::White() : Color::Clear(); }

bool InDisc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

bool InRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  // The nearest point of the box shrunk by r. Along the middle this is the point itself or one
  // straight across from it; near a corner it is the centre of that corner's circle. Clamp needs
  // its low bound no higher than its high one, so r must not exceed half of either side.
  float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
  return InDisc(x, y, cx, cy, r);
}

bool InPolygon(float x, float y, const std::vector<std::pair<float, float>>& poly) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    auto [xi, yi] = poly[i];
    auto [xj, yj] = poly[j];
    // Counts the edges crossed by a ray going right; an odd count is inside. Comparing one end
    // with the other this way counts a shared vertex once and skips level edges, so yj - yi is not
    // zero in the division.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

std::vector<std::pair<float, float>> StarPoints(float cx, float cy, float outer, float inner) {
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, starting straight up; the even ones are tips and the odd ones
    // the notches between them.
    float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
    float r = i % 2 == 0 ? outer : inner;
    pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return pts;
}

}  // namespace

std::shared_ptr<host::Sprite> Rounded(int radius) {
  // The two extra pixels are the stretchable middle between the borders: radius 24 gives a 50
  // pixel sprite with 24 kept at each side. The shader's radius is then 24 / 50 = 0.48, under the
  // half that InRoundedBox allows.
  int size = 2 * radius + 2;
  auto sprite = Paint("rounded-" + std::to_string(radius), size, size, [size, radius](float x, float y) {
    float r = static_cast<float>(radius) / static_cast<float>(size);
    return White(InRoundedBox(x, y, 0, 0, 1, 1, r));
  });
  sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = static_cast<float>(radius);
  return sprite;
}

std::shared_ptr<host::Sprite> Disc(int diameter) {
  // The edge's coverage is the distance to the circle, so no sampling is needed.
  static std::map<int, std::shared_ptr<host::Sprite>> cache;
  if (auto it = cache.find(diameter); it != cache.end()) return it->second;
  auto tex = std::make_shared<host::Texture>(diameter, diameter);
  auto& px = tex->MutablePixels();
  float r = static_cast<float>(diameter) / 2;
  for (int y = 0; y < diameter; ++y)
    for (int x = 0; x < diameter; ++x) {
      float d = Dist(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * diameter + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // Coverage falls from 1 to 0 over one pixel across the circle: a pixel centre half a pixel
      // inside is opaque, one exactly on the circle gets 128, and one half a pixel outside is
      // clear.
      p[3] = static_cast<std::uint8_t>(std::clamp(r - d + 0.5f, 0.f, 1.f) * 255 + 0.5f);
    }
  auto sprite = host::Sprite::Create(tex);
  sprite->name = tex->name = "disc-" + std::to_string(diameter);
  return cache[diameter] = sprite;
}

std::shared_ptr<host::Sprite> Star(int size, host::Color color) {
  auto pts = StarPoints(0.5f, 0.47f, 0.5f, 0.21f);
  // Each colour part is written with six decimals, so the parts stay distinct although nothing
  // separates them.
  std::string key = "star-" + std::to_string(size) + "-" + std::to_string(color.r) + std::to_string(color.g) +
                    std::to_string(color.b) + std::to_string(color.a);
  return Paint(key, size, size, [pts, color](float x, float y) { return InPolygon(x, y, pts) ? color : Color::Clear(); });
}

std::shared_ptr<host::Sprite> Lock(int size) {
  return Paint("lock-" + std::to_string(size), size, size, [](float x, float y) {
    bool body = InRoundedBox(x, y, 0.18f, 0.08f, 0.82f, 0.56f, 0.08f);
    float d = Dist(x - 0.5f, y - 0.56f);
    // The ring is centred on the body's top edge at 0.56 but starts at 0.5, so its legs run into
    // the body and leave no gap.
    bool shackle = y >= 0.5f && d <= 0.25f && d >= 0.15f;
    bool hole = InDisc(x, y, 0.5f, 0.34f, 0.07f);
    return White((body && !hole) || shackle);
  });
}

std::shared_ptr<host::Sprite> Arc(int size) {
  return Paint("arc-" + std::to_string(size), size, size, [](float x, float y) {
    float d = Dist(x - 0.5f, y - 0.5f);
    float a = std::atan2(y - 0.5f, x - 0.5f);
    // The angle runs from -pi to pi, so this condition drops the lower left quarter, from -180 to
    // -90 degrees.
    return Color{1, 1, 1, d <= 0.5f && d >= 0.38f && a > -kPi / 2 ? 1.f : 0.f};
  });
}

std::shared_ptr<host::Sprite> FacePicture(int size, Face face) {
  const Color skin = Color::FromBytes(255, 200, 61), ink = Color::FromBytes(74, 52, 26), tear = Color::FromBytes(86, 170, 240);
  return Paint("face-" + std::to_string(static_cast<int>(face)) + "-" + std::to_string(size), size, size,
               [=](float x, float y) {
                 // The first match wins, so the tear is tested before the skin that would
                 // otherwise cover it.
                 if (face == Face::Crying && InDisc(x, y, 0.31f, 0.42f, 0.07f) && y < 0.5f) return tear;
                 if (!InDisc(x, y, 0.5f, 0.5f, 0.47f)) return Color::Clear();
                 if (InDisc(x, y, 0.34f, 0.6f, 0.06f) || InDisc(x, y, 0.66f, 0.6f, 0.06f)) return ink;
                 // The mouth is a piece of a ring. The happy one is the bottom of a ring centred
                 // at 0.46, which curves up at its ends; the others take the top of a ring centred
                 // at 0.12, which curves down.
                 float d = Dist(x - 0.5f, y - (face == Face::Happy ? 0.46f : 0.12f));
                 bool mouth = d >= 0.2f && d <= 0.26f && std::fabs(x - 0.5f) < 0.19f &&
                              (face == Face::Happy ? y < 0.4f : y > 0.28f);
                 return mouth ? ink : skin;
               });
}

std::shared_ptr<host::Sprite> Cup(int size) {
  const Color gold = Color::FromBytes(245, 184, 0), light = Color::FromBytes(255, 220, 92);
  return Paint("cup-" + std::to_string(size), size, size, [=](float x, float y) {
    // The half width shrinks from 0.26 at the rim to about 0.2 at y = 0.42, where it meets the
    // bottom disc of radius 0.2.
    bool bowl = y >= 0.42f && y <= 0.9f && std::fabs(x - 0.5f) <= 0.26f - (0.9f - y) * 0.12f;
    bool bottom = InDisc(x, y, 0.5f, 0.48f, 0.2f) && y < 0.48f;
    float hl = Dist(x - 0.24f, y - 0.7f), hr = Dist(x - 0.76f, y - 0.7f);
    bool handles = (hl <= 0.14f && hl >= 0.08f && x < 0.26f) || (hr <= 0.14f && hr >= 0.08f && x > 0.74f);
    bool stem = std::fabs(x - 0.5f) <= 0.05f && y >= 0.2f && y <= 0.3f;
    bool base = InRoundedBox(x, y, 0.3f, 0.08f, 0.7f, 0.2f, 0.03f);
    bool shine = std::fabs(x - 0.4f) <= 0.03f && y >= 0.55f && y <= 0.84f;
    // Tested before the gold parts because the shine lies on the bowl.
    if (shine) return light;
    return bowl || bottom || handles || stem || base ? gold : Color::Clear();
  });
}

std::shared_ptr<host::Sprite> Mark(int size, bool correct) {
  const Color fill = correct ? Color::FromBytes(46, 173, 91) : Color::FromBytes(226, 70, 63);
  // Distance from a point to the segment (ax, ay) - (bx, by).
  auto segment = [](float x, float y, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    // The position of the nearest point along the segment, held between its ends, which gives the
    // stroke round caps. The two ends must differ, as the squared length is the divisor.
    float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return Dist(x - ax - t * dx, y - ay - t * dy);
  };
  return Paint(std::string(correct ? "tick-" : "cross-") + std::to_string(size), size, size, [=](float x, float y) {
    if (!InDisc(x, y, 0.5f, 0.5f, 0.48f)) return Color::Clear();
    constexpr float w = 0.065f;
    bool stroke = correct ? segment(x, y, 0.27f, 0.52f, 0.43f, 0.34f) <= w || segment(x, y, 0.43f, 0.34f, 0.74f, 0.68f) <= w
                          : segment(x, y, 0.31f, 0.31f, 0.69f, 0.69f) <= w || segment(x, y, 0.31f, 0.69f, 0.69f, 0.31f) <= w;
    return stroke ? Color::White() : fill;
  });
}

std::shared_ptr<host::Sprite> Ring(int size) {
  return Paint("ring-" + std::to_string(size), size, size, [](float x, float y) {
    float d = Dist(x - 0.5f, y - 0.5f);
    return White(d <= 0.5f && d >= 0.3f);
  });
}

std::shared_ptr<host::Sprite> Person(int size) {
  const Color back = Color::FromBytes(214, 222, 240), figure = Color::FromBytes(126, 142, 178);
  return Paint("person-" + std::to_string(size), size, size, [=](float x, float y) {
    if (!InDisc(x, y, 0.5f, 0.5f, 0.5f)) return Color::Clear();
    bool head = InDisc(x, y, 0.5f, 0.62f, 0.17f);
    // A circle centred near the lower edge; the disc test above cuts off what would stick out. Its
    // top at 0.39 leaves a gap under the head, which ends at 0.45.
    bool shoulders = InDisc(x, y, 0.5f, 0.06f, 0.33f);
    return head || shoulders ? figure : back;
  });
}

std::shared_ptr<host::Sprite> Outline(int radius, int thickness) {
  int size = 2 * radius + 2;
  auto sprite = Paint("outline-" + std::to_string(radius) + "-" + std::to_string(thickness), size, size,
                      [size, radius, thickness](float x, float y) {
                        float r = static_cast<float>(radius) / static_cast<float>(size);
                        float t = static_cast<float>(thickness) / static_cast<float>(size);
                        // The inner corner radius is smaller by the thickness, so the line keeps
                        // its width round the corner: radius 24 and thickness 4 give 0.48 outside
                        // and 0.40 inside. A thickness above the radius gets square inner corners.
                        return White(InRoundedBox(x, y, 0, 0, 1, 1, r) && !InRoundedBox(x, y, t, t, 1 - t, 1 - t, std::max(0.f, r - t)));
                      });
  sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = static_cast<float>(radius);
  return sprite;
}

}  // namespace brainory::art
