// SPDX-License-Identifier: MIT
#include "core/game/name_generator.h"

#include "host/base/random.h"

namespace vornix {

// Draws an index below the table's size, so the table must hold at least one name.
std::string NameGenerator::GetRandomUserName() {
  auto index = host::Random::Range(0, static_cast<int>(playersNames.size()));
  return std::string(playersNames[static_cast<std::size_t>(index)]);
}

}  // namespace vornix
