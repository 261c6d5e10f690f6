// SPDX-License-Identifier: MIT
#include "core/game/level_open_system.h"

#include "host/base/log.h"

namespace vornix::game {
namespace {

// Keeps the records of all categories in one list, in the order they were added, and answers
// queries by filtering it by category. A finished single-player game with stars appends a record
// even when its level already has one, so a replayed level can have several. This forward search
// returns the oldest match, while the last-open lookup walks backwards to the newest.
std::shared_ptr<OpenedLevel> FirstWithIndex(const std::vector<std::shared_ptr<OpenedLevel>>& records, int index) {
  for (auto& r : records)
    if (r->index == index) return r;
  return nullptr;
}

std::shared_ptr<OpenedLevel> Fresh(int index, int taxonomyId) {
  auto r = std::make_shared<OpenedLevel>();
  r->index = index;
  r->taxonomy_id = taxonomyId;
  return r;
}

}  // namespace

std::vector<std::shared_ptr<OpenedLevel>> LevelOpenSystem::GetOpenLevelsOfTaxonomy(const TaxonomyItem& taxonomy) const {
  std::vector<std::shared_ptr<OpenedLevel>> result;
  if (!levels) return result;
  // Null entries are dropped here, so the methods built on this one dereference its records
  // unchecked.
  for (auto& r : *levels)
    if (r && r->taxonomy_id == taxonomy.id) result.push_back(r);
  return result;
}

std::vector<int> LevelOpenSystem::GetOpenLevelsIndexOfTaxonomy(const TaxonomyItem& taxonomy) const {
  std::vector<int> result;
  for (auto& r : GetOpenLevelsOfTaxonomy(taxonomy)) result.push_back(r->index);
  return result;
}

void LevelOpenSystem::AddCompletedGameForOpenLevel(const BrainoryGameSave& save) {
  if (save.IsMultiplayer || save.IsPlayWithBot || save.Stars <= 0) return;
  if (!save.taxonomy) {
    host::Log::Warning("LevelOpenSystem > a game without a category opens no level");
    return;
  }
  // The list may not have been set yet, and the append below needs one.
  if (!levels) levels = std::make_shared<OpenLevelList>();
  auto r = std::make_shared<OpenedLevel>();
  r->dt_open = host::DateTime::Now();
  r->taxonomy_id = save.taxonomy->id;
  r->index = save.LevelIndex;
  r->stars = save.Stars;
  r->variant = save.Variant;
  levels->push_back(r);
}

int LevelOpenSystem::LastOpenLevelIndex(const TaxonomyItem& taxonomy) const {
  auto records = GetOpenLevelsOfTaxonomy(taxonomy);
  // Order of play decides, not the highest index: successes on levels 0, 1, 2 and then 0 again
  // give 1.
  for (auto it = records.rbegin(); it != records.rend(); ++it)
    if ((*it)->stars > 0) return (*it)->index + 1;
  return -1;
}

std::shared_ptr<OpenedLevel> LevelOpenSystem::NextLevel(const TaxonomyItem& taxonomy, int levelIndex,
                                                        const TaxonomyPack& taxonomyPack) const {
  // Level 10 still leads to 11, the last level; from 11 on the search moves to the next category.
  // The literal is kLevelCount - 2, so the two must change together.
  if (levelIndex <= 10) {
    if (auto r = FirstWithIndex(GetOpenLevelsOfTaxonomy(taxonomy), levelIndex + 1)) return r;
    return Fresh(levelIndex + 1, taxonomy.id);
  }
  const auto& items = taxonomyPack.items;
  for (std::size_t i = 0; i < items.size(); i++) {
    if (!items[i] || items[i]->id != taxonomy.id) continue;
    // A null entry right after the category ends the search just as the pack's end does; it is not
    // skipped.
    if (i + 1 >= items.size() || !items[i + 1]) return nullptr;
    const auto& next = *items[i + 1];
    auto records = GetOpenLevelsOfTaxonomy(next);
    if (!records.empty()) return records.front();
    return Fresh(0, next.id);
  }
  // The category is not in the pack: there is nothing to follow it.
  return nullptr;
}

bool LevelOpenSystem::NextLevelExist(const TaxonomyItem& taxonomy, int levelIndex,
                                      const TaxonomyPack& taxonomyPack) const {
  return NextLevel(taxonomy, levelIndex, taxonomyPack) != nullptr;
}

}  // namespace vornix::game
