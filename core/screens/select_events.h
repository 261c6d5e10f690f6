// SPDX-License-Identifier: MIT
#pragma once
// The events the category and level lists raise on a click; the scene binds what follows.
#include <memory>

#include "core/content/taxonomy_item.h"
#include "host/base/event.h"

namespace vornix::screens {

using CategorySelectEvent = host::Event<std::shared_ptr<TaxonomyItem>>;
// The category and the level index, from 0.
using LevelSelectEvent = host::Event<std::shared_ptr<TaxonomyItem>, int>;

}  // namespace vornix::screens
