// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "core/content/taxonomy_item.h"
#include "core/game/opened_level.h"

namespace vornix::game {

// The query side of the opened-level records as an interface: code holding only this type can look
// up a category's records but has no method to add one.
class LevelOpening {
 public:
  virtual ~LevelOpening() = default;
  virtual std::vector<std::shared_ptr<OpenedLevel>> GetOpenLevelsOfTaxonomy(const TaxonomyItem& taxonomy) const = 0;
  virtual std::vector<int> GetOpenLevelsIndexOfTaxonomy(const TaxonomyItem& taxonomy) const = 0;
};

}  // namespace vornix::game
