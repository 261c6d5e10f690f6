// SPDX-License-Identifier: MIT
#pragma once
// The cells of the lists: a category cell (title, subtitle, picture), its rich-text variant, and
// the level cell with a number, a subtitle and a row of stars (also the game-over frame's result).
#include <memory>
#include <string>
#include <vector>

#include "host/scene/graphics.h"

namespace vornix::screens {

class CategoryCell : public host::Component {
 public:
  host::Ref<host::Text> title;
  host::Ref<host::Text> subtitle;
  host::Ref<host::Image> image;

  void SetTitle(const std::string& text);
};

class RichCategoryCell : public host::Component {
 public:
  host::Ref<host::RichText> title;
  host::Ref<host::RichText> subtitle;
  host::Ref<host::Image> image;

  void SetTitle(const std::string& text);
};

class LevelCell : public host::Component {
 public:
  host::Ref<host::RichText> title;
  host::Ref<host::RichText> subtitle;
  host::Ref<host::Image> bg;
  std::vector<host::Ref<host::Image>> stars;  // three for a level cell
  std::shared_ptr<host::Sprite> star_active;
  std::shared_ptr<host::Sprite> star_inactive;

  // Each text only when given and its element exists; star i is active when i < starsCountIn3.
  void Set(const std::string& titleNumber, int starsCountIn3, const std::string& subtitleText);
  // The number in decimal; the subtitle is not touched.
  void Set(int titleNumber, int starCountIn3);

 private:
  void SetStars(int count);
};

}  // namespace vornix::screens
