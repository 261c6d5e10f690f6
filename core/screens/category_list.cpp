// SPDX-License-Identifier: MIT
#include "core/screens/category_list.h"

#include "core/screens/list_cells.h"
#include "core/services/dependency_service.h"
#include "core/ui/scene_helpers.h"
#include "host/base/log.h"
#include "host/scene/controls.h"

namespace vornix::screens {

namespace {

// Builds a panel of clickable category cells from shared packs. ManagerLoaded has to run before
// FillList, which otherwise clears the panel and adds nothing. FillList makes a cell per category,
// fills it through the overridable title and subtitle methods, and routes its click through
// CellClick to OnItemSelect.
template <class T>
std::shared_ptr<T> Fetch(const char* name) {
  auto found = DependencyService::GetInstance<T>();
  if (!found) host::Log::Error(std::string("DependencyService > ") + name + " not Found!");
  return found;
}

}  // namespace

void CategoryList::ManagerLoaded(GameManager*) {
  taxonomyPack = Fetch<TaxonomyPack>("QTaxonomyPack");
  questionsPack = Fetch<QuestionPack>("QQuestionsPack");
  imgPack = Fetch<ImagePack>("QImgPack");
  levelOpenSystem = Fetch<game::LevelOpening>("ILevelOpenSystem");
}

void CategoryList::FillList() {
  host::GameObject* container = panel.get();
  if (!container) {
    host::Log::Error("CategoryList on " + Owner()->Path() + ": no panel");
    return;
  }
  // Old cells go before the pack is checked, so a missing pack leaves an empty panel and repeated
  // calls do not pile up cells.
  SceneHelpers::ClearChildren(container);
  if (!taxonomyPack) return;
  for (const auto& category : taxonomyPack->items) {
    if (!category) continue;
    host::GameObject* cell = host::Instantiate(cellTemplate, container);
    if (auto* item = cell->GetComponent<CategoryCell>()) {
      item->SetTitle(TheTitle(*category));
      SceneHelpers::SetText(item->subtitle.get(), TheSubtitle(*category));
      if (!category->img.empty() && imgPack)
        SceneHelpers::SetSpriteIgnoreNullSprite(item->image.get(), imgPack->GetByUrl(category->img));
    }
    if (auto* button = cell->GetComponent<host::Button>()) {
      host::Ref<CategoryList> self(this);
      // The handler shares ownership of the category, so it stays valid even if the pack is
      // replaced, while the list itself is checked at click time.
      button->onClick += [self, category] {
        if (auto* me = self.get()) me->CellClick(category);
      };
    }
  }
}

std::string CategoryList::TheTitle(const TaxonomyItem& taxonomy) { return taxonomy.name; }

std::string CategoryList::TheSubtitle(const TaxonomyItem& taxonomy) {
  // A missing service counts as zero on its own side: without levelOpenSystem, a category of 40
  // questions reads "0/40".
  std::size_t open = levelOpenSystem ? levelOpenSystem->GetOpenLevelsOfTaxonomy(taxonomy).size() : 0;
  int total = questionsPack ? questionsPack->CountQuestionsByTax(taxonomy) : 0;
  return std::to_string(open) + "/" + std::to_string(total);
}

void CategoryList::CellClick(const std::shared_ptr<TaxonomyItem>& tax) {
  host::Log::Info("sel tax = " + (tax ? tax->name : std::string()));
  OnItemSelect(tax);
}

}  // namespace vornix::screens
