// SPDX-License-Identifier: MIT
#pragma once
// The choice of input for a category that offers more than one: answer with pictures, with
// text, or by spelling the answer on the letter board.
#include <array>
#include <memory>
#include <vector>

#include "core/content/taxonomy_item.h"
#include "core/game/input_kind.h"
#include "host/scene/controls.h"
#include "host/scene/graphics.h"

namespace brainory {

using InputKind = vornix::game::InputKind;

// The inputs a category's type offers ("images", "letters", "text", comma separated), in the
// order pictures, text, letters; text alone when it names none.
std::vector<InputKind> InputsOf(const vornix::TaxonomyItem& category);

class InputChoice : public host::Component {
 public:
  host::Ref<host::Text> title;
  // One option per input variant, by its value.
  std::array<host::Ref<host::Button>, 3> options;
  std::shared_ptr<vornix::TaxonomyItem> category;

  // Shows the category's name and only the inputs it offers.
  void Show(std::shared_ptr<vornix::TaxonomyItem> chosen);
};

}  // namespace brainory
