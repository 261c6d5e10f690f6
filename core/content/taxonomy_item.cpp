/*
 * Resolves the category tree by scanning the pack's flat item list and matching id against
 * parentId on every call, skipping null entries.
 */
#include "core/content/taxonomy_item.h"

#include "core/content/q_taxonomy_pack.h"

namespace vornix {

std::shared_ptr<TaxonomyItem> TaxonomyItem::Parent(const QTaxonomyPack& taxonomypack) const {
  for (auto& item : taxonomypack.items)
    if (item && item->id == parentId) return item;
  return nullptr;
}

std::vector<std::shared_ptr<TaxonomyItem>> TaxonomyItem::Childs(const QTaxonomyPack& taxonomypack) const {
  std::vector<std::shared_ptr<TaxonomyItem>> result;
  for (auto& item : taxonomypack.items)
    if (item && item->parentId == id) result.push_back(item);
  return result;
}

// Builds the whole child list just to test it, so keep the result when calling in a loop.
bool TaxonomyItem::HasChilds(const QTaxonomyPack& taxonomypack) const { return !Childs(taxonomypack).empty(); }

}  // namespace vornix
