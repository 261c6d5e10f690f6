/*
 * Holds the category list and rebuilds its numbering and parent links from file order. Assign is
 * the central step: it filters, renumbers and links, and FindById relies on the ids it gives.
 * Loading and compiling go through the pack_loading templates, with the pack as its own source
 * format.
 */
#include "core/content/q_taxonomy_pack.h"

#include "core/content/pack_loading.h"

namespace vornix {

bool QTaxonomyPack::IsValidItem(const TaxonomyItem& item) {
  return item.id >= 0 && item.time > 1 && !item.name.empty();
}

std::vector<std::string> QTaxonomyPack::NamesAsArray() const {
  std::vector<std::string> names;
  names.reserve(items.size());
  // A null item yields an empty name, so positions match those in items.
  for (auto& item : items) names.push_back(item ? item->name : std::string());
  return names;
}

void QTaxonomyPack::Assign(const QTaxonomyPack& response) {
  date = response.date;
  uid = response.uid;
  int counter = 0;
  int currentTopLevelId = -1;
  for (auto& item : response.items) {
    if (!item || !IsValidItem(*item)) continue;
    // A top-level A, an invalid item, a sub B and a top-level C get 0, none, 1 and 2, and B's
    // parentId becomes 0. The records are shared, so the response's items change too.
    item->id = counter;
    if (!item->sub) {
      currentTopLevelId = counter;
    } else if (currentTopLevelId >= 0) {
      item->parentId = currentTopLevelId;
    }
    items.push_back(item);
    counter++;
  }
}

std::shared_ptr<TaxonomyItem> QTaxonomyPack::FindById(int id) const {
  for (auto& item : items)
    if (item && item->id == id) return item;
  return nullptr;
}

void QTaxonomyPack::Load() { pack_loading::Load(*this); }
void QTaxonomyPack::LoadFromResContent() { pack_loading::LoadFromResContent(*this); }
bool QTaxonomyPack::Compile() { return pack_loading::Compile<QTaxonomyPack, QTaxonomyPack>(*this); }
void QTaxonomyPack::LoadFromShippedAssets() { pack_loading::LoadFromShippedAssets<QTaxonomyPack, QTaxonomyPack>(*this); }
void QTaxonomyPack::LoadFromPersistentDataPath() { pack_loading::LoadFromPersistentDataPath(*this); }

void QTaxonomyPack::SaveToPersistentDataPath() const {
  SaveLoad::Save(*this, CompiledFileName, APPDIRsystem::PersistentData);
}

}  // namespace vornix
