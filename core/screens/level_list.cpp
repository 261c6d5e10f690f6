// SPDX-License-Identifier: MIT
#include "core/screens/level_list.h"

#include "core/content/image_pack.h"
#include "core/content/question_pack.h"
#include "core/content/taxonomy_pack.h"
#include "core/game/level_open_system.h"
#include "core/screens/list_cells.h"
#include "core/services/dependency_service.h"
#include "core/ui/scene_helpers.h"
#include "host/base/log.h"
#include "host/scene/controls.h"

namespace vornix::screens {

// Shows one page of a category's levels as clickable cells. FillList checks its services and
// settings, asks LevelOpenSystem for the level records, then rebuilds the panel and remembers the
// category. The paging methods change currentPage within the range given by LastPage and refill
// from that remembered category, and a cell's click travels through CellClick to OnItemSelect.
int LevelList::LastPage() const {
  if (cellsPerPage < 1) return -1;
  // With 12 cells per page, 25 levels give 2, the third page; 24 also give 2 but divide evenly, so
  // the last page is 1.
  int last = levelsCount / cellsPerPage;
  return levelsCount % cellsPerPage == 0 ? last - 1 : last;
}

void LevelList::FillList(const std::shared_ptr<TaxonomyItem>& taxonomy) {
  if (!taxonomy) return;
  if (!DependencyService::GetInstance<TaxonomyPack>()) {
    host::Log::Error("DependencyService > QTaxonomyPack not Found!");
    return;
  }
  if (!DependencyService::GetInstance<QuestionPack>()) {
    host::Log::Error("DependencyService > QQuestionsPack not Found!");
    return;
  }
  if (!DependencyService::GetInstance<ImagePack>()) {
    host::Log::Error("DependencyService > QImgPack not Found!");
    return;
  }
  auto levelOpenSystem = DependencyService::GetInstance<game::LevelOpenSystem>();
  if (!levelOpenSystem) {
    host::Log::Warning("DependencyService > QLevelOpenSystem not Found!");
    return;
  }
  host::GameObject* container = panel.get();
  if (!container) {
    host::Log::Error("LevelList on " + Owner()->Path() + ": no panel");
    return;
  }
  if (cellsPerPage < 1) {
    host::Log::Error("LevelList on " + Owner()->Path() + ": cellsPerPage must be at least 1");
    return;
  }

  auto open = levelOpenSystem->GetOpenLevelsOfTaxonomy(*taxonomy);
  int last = levelOpenSystem->LastOpenLevelIndex(*taxonomy);
  // Reached only after every check has passed, so a failed call leaves the old cells and category
  // in place.
  SceneHelpers::ClearChildren(container);
  category = taxonomy;

  int s = currentPage * cellsPerPage;
  // The last page may be short: page 2 of 25 levels at 12 per page has s = 24 and e = 24, a single
  // cell.
  int e = std::min(levelsCount - 1, s + cellsPerPage - 1);
  host::Log::Warning(" p=" + std::to_string(currentPage) + " lastPage=" + std::to_string(LastPage()) +
                     " s=" + std::to_string(s) + " e=" + std::to_string(e));
  for (int i = s; i <= e; ++i) {
    host::GameObject* cell = host::Instantiate(cellTemplate, container);
    // Any record of the level counts, even when fewer records than levels exist (a level won
    // after one that earned no star): a completed level always shows its stars.
    std::shared_ptr<game::OpenedLevel> record;
    for (auto& r : open)
      if (r && r->index == i) {
        record = r;
        break;
      }
    // Indexes count from zero, shown numbers from one. A level without a record shows no stars,
    // even when it can be clicked.
    if (auto* item = cell->GetComponent<LevelCell>()) item->Set(i + 1, record ? record->stars : 0);
    if (auto* button = cell->GetComponent<host::Button>()) {
      host::Ref<LevelList> self(this);
      button->onClick += [self, taxonomy, i] {
        if (auto* me = self.get()) me->CellClick(taxonomy, i);
      };
      button->interactable = record != nullptr || i == 0 || i == last;
    }
  }
}

// Before the first successful fill the category is null and FillList returns at once.
void LevelList::RefreshLastList() { FillList(category); }

void LevelList::NextPage() {
  // Without levels LastPage is -1, so the page stays at 0.
  if (currentPage < LastPage()) {
    currentPage++;
    RefreshLastList();
  }
}

void LevelList::PrevPage() {
  if (currentPage > 0) {
    currentPage--;
    RefreshLastList();
  }
}

void LevelList::ToPage(int page) {
  if (page >= 0 && page <= LastPage() && page != currentPage) {
    currentPage = page;
    RefreshLastList();
  }
}

void LevelList::CellClick(const std::shared_ptr<TaxonomyItem>& tax, int levelIndex) {
  host::Log::Info("sel tax = " + (tax ? tax->name : std::string()));
  OnItemSelect(tax, levelIndex);
}

}  // namespace vornix::screens
