// SPDX-License-Identifier: MIT
#pragma once
// The category list: one cell per category of the taxonomy pack, in pack order, with its
// picture and the "open/total" subtitle. A click raises OnItemSelect with the category.
#include <memory>
#include <string>

#include "core/content/image_pack.h"
#include "core/content/question_pack.h"
#include "core/content/taxonomy_pack.h"
#include "core/game/level_opening.h"
#include "core/game/question_selection.h"
#include "core/screens/select_events.h"
#include "core/ui/game_manager.h"
#include "host/scene/game_object.h"

namespace vornix::screens {

class CategoryList : public host::Component, public ManagerLoadedListener {
 public:
  // Makes one cell: an object with a CategoryCell and a button.
  host::Prefab cellTemplate;
  host::Ref<host::GameObject> panel;
  CategorySelectEvent OnItemSelect;

  std::shared_ptr<game::LevelOpening> levelOpenSystem;
  std::shared_ptr<game::QuestionSelection> questionSelection;  // not used
  std::shared_ptr<TaxonomyPack> taxonomyPack;
  std::shared_ptr<QuestionPack> questionsPack;
  std::shared_ptr<ImagePack> imgPack;

  // Fetches the packs and the level-open system; each missing one is logged and the rest fetched.
  void ManagerLoaded(GameManager* manager) override;

  // Rebuilds the cells.
  virtual void FillList();
  virtual std::string TheTitle(const TaxonomyItem& taxonomy);
  // "{open records}/{questions of the category}".
  virtual std::string TheSubtitle(const TaxonomyItem& taxonomy);
  virtual void CellClick(const std::shared_ptr<TaxonomyItem>& tax);
};

}  // namespace vornix::screens
