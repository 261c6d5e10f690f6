/*
 * Builds a panel of category cells from services that ManagerLoaded looks up and FillList later
 * reads, so the lookup has to come first. Without the taxonomy pack no cells are made; a missing
 * picture pack costs only the pictures, and a missing question pack or level-open system shows as
 * 0 in the subtitle. Cells keep the texts they were built with, so new counts need another
 * FillList.
 */
#include "core/quiz/qc_taxonomy_list.h"

#include "core/quiz/qc_level_cell_item.h"
#include "core/services/dependency_service.h"
#include "core/ui/extension_methods.h"
#include "host/base/log.h"
#include "host/scene/controls.h"

namespace vornix::quiz {

namespace {

template <class T>
std::shared_ptr<T> Fetch(const char* name) {
  auto found = DependencyService::GetInstance<T>();
  if (!found) host::Log::Error(std::string("DependencyService > ") + name + " not Found!");
  return found;
}

}  // namespace

void QC_TaxonomyList::ManagerLoaded(IGameManager*) {
  taxonomyPack = Fetch<QTaxonomyPack>("QTaxonomyPack");
  questionsPack = Fetch<QQuestionsPack>("QQuestionsPack");
  imgPack = Fetch<QImgPack>("QImgPack");
  levelOpenSystem = Fetch<game::ILevelOpenSystem>("ILevelOpenSystem");
}

void QC_TaxonomyList::FillList() {
  host::GameObject* container = panel.get();
  if (!container) {
    host::Log::Error("QC_TaxonomyList on " + Owner()->Path() + ": no panel");
    return;
  }
  // Clearing precedes the pack check, so no old cells stay behind when the pack is missing.
  ExtensionMethods::ClearChilds(container);
  if (!taxonomyPack) return;
  for (const auto& category : taxonomyPack->items) {
    if (!category) continue;
    host::GameObject* cell = host::Instantiate(cellTemplate, container);
    if (auto* item = cell->GetComponent<QC_LevelCellItem>()) {
      item->SetTitle(TheTitle(*category));
      ExtensionMethods::SetText(item->subtitle.get(), TheSubtitle(*category));
      if (!category->img.empty() && imgPack)
        ExtensionMethods::SetSpriteIgnoreNullSprite(item->image.get(), imgPack->GetByUrl(category->img));
    }
    if (auto* button = cell->GetComponent<host::Button>()) {
      // The handler holds a Ref and tests it at click time, because a cell's button may outlive
      // the list.
      host::Ref<QC_TaxonomyList> self(this);
      button->onClick += [self, category] {
        if (auto* me = self.get()) me->CellClick(category);
      };
    }
  }
}

std::string QC_TaxonomyList::TheTitle(const TaxonomyItem& taxonomy) { return taxonomy.name; }

std::string QC_TaxonomyList::TheSubtitle(const TaxonomyItem& taxonomy) {
  // With 3 open records and 40 questions this gives "3/40"; without both services "0/0".
  std::size_t open = levelOpenSystem ? levelOpenSystem->GetOpenLevelsOfTaxonomy(taxonomy).size() : 0;
  int total = questionsPack ? questionsPack->CountQuestionsByTax(taxonomy) : 0;
  return std::to_string(open) + "/" + std::to_string(total);
}

void QC_TaxonomyList::CellClick(const std::shared_ptr<TaxonomyItem>& tax) {
  host::Log::Info("sel tax = " + (tax ? tax->name : std::string()));
  OnItemSelect(tax);
}

}  // namespace vornix::quiz
