// SPDX-License-Identifier: MIT
#include "core/content/taxonomy_item.h"

#include "core/content/taxonomy_pack.h"

namespace vornix {

// Walks the category tree by linear scans of the pack's flat list, matching parentId to id and
// skipping null entries, so it relies on the numbering given by TaxonomyPack::Assign.
std::shared_ptr<TaxonomyItem> TaxonomyItem::Parent(const TaxonomyPack& taxonomypack) const {
  for (auto& item : taxonomypack.items)
    if (item && item->id == parentId) return item;
  return nullptr;
}

// Direct children only, in pack order.
std::vector<std::shared_ptr<TaxonomyItem>> TaxonomyItem::Children(const TaxonomyPack& taxonomypack) const {
  std::vector<std::shared_ptr<TaxonomyItem>> result;
  for (auto& item : taxonomypack.items)
    if (item && item->parentId == id) result.push_back(item);
  return result;
}

bool TaxonomyItem::HasChildren(const TaxonomyPack& taxonomypack) const { return !Children(taxonomypack).empty(); }

}  // namespace vornix
