// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/record.h"

namespace host {
struct Sprite;
}

namespace vornix {

class ImagePack;
class TaxonomyPack;

// A category of the tree. It does not list its questions: its tag filter selects them.
class TaxonomyItem {
 public:
  static constexpr std::string_view kTypeName = "Vornix.TaxonomyItem";

  std::int32_t id = 0;  // position among the valid items of its pack (renumbered on assignment)
  std::string name;
  std::string type;  // kind label: the answer inputs the category is meant for
  std::int32_t time = 0;  // seconds per round; 0 or less: no time limit
  std::vector<std::string> tags_and;
  std::vector<std::string> tags_not;
  bool sub = false;  // a child of the nearest preceding top-level item
  bool or_ = false;  // "or": one of tags_and suffices
  std::string desc;
  std::string img;
  std::int32_t qcount = 15;
  std::int32_t hearts = 3;  // 0: a game without hearts
  std::int32_t parentId = -1;
  std::string guid;

  // The first item of the pack whose id is this item's parentId, or none.
  std::shared_ptr<TaxonomyItem> Parent(const TaxonomyPack& taxonomypack) const;
  std::vector<std::shared_ptr<TaxonomyItem>> Children(const TaxonomyPack& taxonomypack) const;
  bool HasChildren(const TaxonomyPack& taxonomypack) const;
  // The item's picture from the image pack, or from the registered ImagePack when none is given.
  // Defined with the image pack (library vornix_images).
  std::shared_ptr<host::Sprite> GetImageFromDS(ImagePack* imgPack = nullptr) const;

  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("name", name);
    v("type", type);
    v("time", time);
    v("tags_and", tags_and);
    v("tags_not", tags_not);
    v("sub", sub);
    v("or", or_);
    v("desc", desc);
    v("img", img);
    v("qcount", qcount);
    v("hearts", hearts);
    v("parentId", parentId, formats::NotInXml);  // computed on assignment, never read from a source
    v("guid", guid);
  }
};

}  // namespace vornix
