#pragma once
// The category list: one cell per category of the taxonomy pack, in pack order, with its
// picture and the "open/total" subtitle. A click raises OnItemSelect with the category.
#include <memory>
#include <string>

#include "core/content/q_img_pack.h"
#include "core/content/q_questions_pack.h"
#include "core/content/q_taxonomy_pack.h"
#include "core/game/i_level_open_system.h"
#include "core/game/i_questions_select_strategy.h"
#include "core/quiz/taxonomy_select_event.h"
#include "core/services/i_manager_loaded.h"
#include "host/scene/game_object.h"

namespace vornix::quiz {

class QC_TaxonomyList : public host::Component, public IManagerLoaded {
 public:
  // Makes one cell: an object with a QC_LevelCellItem and a button.
  host::Prefab cellTemplate;
  host::Ref<host::GameObject> panel;
  TaxonomySelectEvent OnItemSelect;

  std::shared_ptr<game::ILevelOpenSystem> levelOpenSystem;
  std::shared_ptr<game::IQuestionsSelectStrategy> questionsSelectStrategy;  // not used
  std::shared_ptr<QTaxonomyPack> taxonomyPack;
  std::shared_ptr<QQuestionsPack> questionsPack;
  std::shared_ptr<QImgPack> imgPack;

  // Fetches the packs and the level-open system; each missing one is logged and the rest fetched.
  void ManagerLoaded(IGameManager* manager) override;

  // Rebuilds the cells.
  virtual void FillList();
  virtual std::string TheTitle(const TaxonomyItem& taxonomy);
  // "{open records}/{questions of the category}".
  virtual std::string TheSubtitle(const TaxonomyItem& taxonomy);
  virtual void CellClick(const std::shared_ptr<TaxonomyItem>& tax);
};

}  // namespace vornix::quiz
