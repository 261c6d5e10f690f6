/*
 * Draws one page of a category's levels as clickable cells. FillList checks what it needs, clears
 * the panel, remembers the category and builds a cell for each level of mPage. The page methods
 * move mPage between 0 and mLastPage() and then refill through RefreshLastList, which draws
 * nothing without a remembered category. A click comes back through CellClick, which raises
 * OnItemSelect.
 */
#include "core/quiz/qc_taxonomy_levels_list.h"

#include "core/content/q_img_pack.h"
#include "core/content/q_questions_pack.h"
#include "core/content/q_taxonomy_pack.h"
#include "core/game/q_level_open_system.h"
#include "core/quiz/qc_level_cell_item.h"
#include "core/services/dependency_service.h"
#include "core/ui/extension_methods.h"
#include "host/base/log.h"
#include "host/scene/controls.h"

namespace vornix::quiz {

int QC_TaxonomyLevelsList::mLastPage() const {
  if (mCellsPerPage < 1) return -1;
  // With 12 cells per page, 30 levels give 30 / 12 = 2, so pages 0 to 2; 24 levels divide evenly,
  // so the last page is 1; 0 levels give -1.
  int last = mLevelsCount / mCellsPerPage;
  return mLevelsCount % mCellsPerPage == 0 ? last - 1 : last;
}

void QC_TaxonomyLevelsList::FillList(const std::shared_ptr<TaxonomyItem>& taxonomy) {
  if (!taxonomy) return;
  // The three packs are tested for presence and not used further here. Each failed test returns
  // before the panel is cleared, so the old cells stay.
  if (!DependencyService::GetInstance<QTaxonomyPack>()) {
    host::Log::Error("DependencyService > QTaxonomyPack not Found!");
    return;
  }
  if (!DependencyService::GetInstance<QQuestionsPack>()) {
    host::Log::Error("DependencyService > QQuestionsPack not Found!");
    return;
  }
  if (!DependencyService::GetInstance<QImgPack>()) {
    host::Log::Error("DependencyService > QImgPack not Found!");
    return;
  }
  auto levelOpenSystem = DependencyService::GetInstance<game::QLevelOpenSystem>();
  if (!levelOpenSystem) {
    host::Log::Warning("DependencyService > QLevelOpenSystem not Found!");
    return;
  }
  host::GameObject* container = panel.get();
  if (!container) {
    host::Log::Error("QC_TaxonomyLevelsList on " + Owner()->Path() + ": no panel");
    return;
  }
  if (mCellsPerPage < 1) {
    host::Log::Error("QC_TaxonomyLevelsList on " + Owner()->Path() + ": mCellsPerPage must be at least 1");
    return;
  }

  auto open = levelOpenSystem->GetOpenLevelsOfTaxonomy(*taxonomy);
  int last = levelOpenSystem->LastOpenLevelIndex(*taxonomy);
  ExtensionMethods::ClearChilds(container);
  m_lastAssignTaxonomy = taxonomy;

  int s = mPage * mCellsPerPage;
  // With 30 levels and 12 per page, page 2 has s = 24 and e = min(29, 35) = 29, so 6 cells.
  // Without levels e is -1 and page 0 gets no cell.
  int e = std::min(mLevelsCount - 1, s + mCellsPerPage - 1);
  host::Log::Warning(" p=" + std::to_string(mPage) + " lastPage=" + std::to_string(mLastPage()) +
                     " s=" + std::to_string(s) + " e=" + std::to_string(e));
  for (int i = s; i <= e; ++i) {
    host::GameObject* cell = host::Instantiate(cellTemplate, container);
    // Any record of the level counts, even when fewer records than levels exist (a level won
    // after one that earned no star): a completed level always shows its stars.
    std::shared_ptr<game::QOpenLevel> record;
    for (auto& r : open)
      if (r && r->index == i) {
        record = r;
        break;
      }
    if (auto* item = cell->GetComponent<QC_LevelCellItemStar>()) item->Set(i + 1, record ? record->stars : 0);
    if (auto* button = cell->GetComponent<host::Button>()) {
      // The handler holds a Ref and tests it, since the list may be gone when the click comes.
      host::Ref<QC_TaxonomyLevelsList> self(this);
      button->onClick += [self, taxonomy, i] {
        if (auto* me = self.get()) me->CellClick(taxonomy, i);
      };
      // Level 0 is open even without a record, so that a new category can be started.
      button->interactable = record != nullptr || i == 0 || i == last;
    }
  }
}

void QC_TaxonomyLevelsList::RefreshLastList() { FillList(m_lastAssignTaxonomy); }

void QC_TaxonomyLevelsList::NextPage() {
  if (mPage < mLastPage()) {
    mPage++;
    RefreshLastList();
  }
}

void QC_TaxonomyLevelsList::PrevPage() {
  if (mPage > 0) {
    mPage--;
    RefreshLastList();
  }
}

void QC_TaxonomyLevelsList::ToPage(int page) {
  // Without levels mLastPage() is -1, so no page passes.
  if (page >= 0 && page <= mLastPage() && page != mPage) {
    mPage = page;
    RefreshLastList();
  }
}

void QC_TaxonomyLevelsList::CellClick(const std::shared_ptr<TaxonomyItem>& tax, int levelIndex) {
  host::Log::Info("sel tax = " + (tax ? tax->name : std::string()));
  OnItemSelect(tax, levelIndex);
}

}  // namespace vornix::quiz
