/*
 * Tells which levels of a taxonomy are open, as shared level objects or as plain indexes, without
 * tying callers to the rule.
 */
#pragma once
#include <memory>
#include <vector>

#include "core/content/taxonomy_item.h"
#include "core/game/q_open_level.h"

namespace vornix::game {

class ILevelOpenSystem {
 public:
  virtual ~ILevelOpenSystem() = default;
  virtual std::vector<std::shared_ptr<QOpenLevel>> GetOpenLevelsOfTaxonomy(const TaxonomyItem& taxonomy) const = 0;
  virtual std::vector<int> GetOpenLevelsIndexOfTaxonomy(const TaxonomyItem& taxonomy) const = 0;
};

}  // namespace vornix::game
