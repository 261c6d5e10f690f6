// SPDX-License-Identifier: MIT
#include "core/content/taxonomy_pack.h"

#include "core/content/pack_loading.h"

namespace vornix {

// Keeps the categories as a flat list whose tree links are ids, which Assign gives out while
// filtering the items; loading and compiling are passed to pack_loading.
bool TaxonomyPack::IsValidItem(const TaxonomyItem& item) {
  return item.id >= 0 && item.time > 1 && !item.name.empty();
}

std::vector<std::string> TaxonomyPack::NamesAsArray() const {
  std::vector<std::string> names;
  names.reserve(items.size());
  // A null item yields an empty name, so indexes match those of items.
  for (auto& item : items) names.push_back(item ? item->name : std::string());
  return names;
}

void TaxonomyPack::Assign(const TaxonomyPack& response) {
  date = response.date;
  uid = response.uid;
  int counter = 0;
  int currentTopLevelId = -1;
  for (auto& item : response.items) {
    if (!item || !IsValidItem(*item)) continue;
    // The items are shared, not copied, so the new ids also show in response. Skipped items use up
    // no number.
    item->id = counter;
    if (!item->sub) {
      currentTopLevelId = counter;
    } else if (currentTopLevelId >= 0) {
      // For top, sub, sub, top, sub the ids are 0 to 4 and the subs get parents 0, 0 and 3.
      item->parentId = currentTopLevelId;
    }
    items.push_back(item);
    counter++;
  }
}

std::shared_ptr<TaxonomyItem> TaxonomyPack::FindById(int id) const {
  for (auto& item : items)
    if (item && item->id == id) return item;
  return nullptr;
}

void TaxonomyPack::Load() { pack_loading::Load(*this); }
void TaxonomyPack::LoadFromResContent() { pack_loading::LoadFromResContent(*this); }
bool TaxonomyPack::Compile() { return pack_loading::Compile<TaxonomyPack, TaxonomyPack>(*this); }
void TaxonomyPack::LoadFromShippedAssets() { pack_loading::LoadFromShippedAssets<TaxonomyPack, TaxonomyPack>(*this); }
void TaxonomyPack::LoadFromPersistentDataPath() { pack_loading::LoadFromPersistentDataPath(*this); }

void TaxonomyPack::SaveToPersistentDataPath() const {
  SaveLoad::Save(*this, CompiledFileName, StorageRoot::PersistentData);
}

}  // namespace vornix
