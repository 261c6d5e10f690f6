// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "core/content/taxonomy_pack.h"
#include "core/game/brainory_game_save.h"
#include "core/game/level_opening.h"

namespace vornix::game {

using OpenLevelList = std::vector<std::shared_ptr<OpenedLevel>>;

// Remembers the levels the player earned stars on. Its list is the user data's own list
// (start-up points it there), so what is added here is saved with the user data.
class LevelOpenSystem : public LevelOpening {
 public:
  std::shared_ptr<OpenLevelList> levels;

  std::vector<std::shared_ptr<OpenedLevel>> GetOpenLevelsOfTaxonomy(const TaxonomyItem& taxonomy) const override;
  std::vector<int> GetOpenLevelsIndexOfTaxonomy(const TaxonomyItem& taxonomy) const override;

  // Appends a record for a single-player game with at least one star, whatever its result.
  void AddCompletedGameForOpenLevel(const BrainoryGameSave& save);
  // The level after the most recent success in the category, or -1.
  int LastOpenLevelIndex(const TaxonomyItem& taxonomy) const;
  // The level to play after levelIndex: the next level of the category up to level 11, then
  // level 0 of the next category in pack order; none after the last category. A level without
  // a record comes back as a new, unsaved record.
  std::shared_ptr<OpenedLevel> NextLevel(const TaxonomyItem& taxonomy, int levelIndex,
                                        const TaxonomyPack& taxonomyPack) const;
  bool NextLevelExist(const TaxonomyItem& taxonomy, int levelIndex, const TaxonomyPack& taxonomyPack) const;
};

}  // namespace vornix::game
