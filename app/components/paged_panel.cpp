// SPDX-License-Identifier: MIT
#include "app/components/paged_panel.h"

#include <algorithm>

#include "core/ui/scene_helpers.h"

namespace brainory {

// Splits the panel's children into pages by index and activates only those of page_. Pages()
// rounds up and gives at least 1: 15 children at 14 a page make (15 + 13) / 14 = 2. ToPage ignores
// a page out of range, so turning past either end changes nothing.
int PagedPanel::Pages() const {
  if (!panel || pageSize < 1) return 1;
  int n = static_cast<int>(vornix::SceneHelpers::Children(panel.get()).size());
  return std::max(1, (n + pageSize - 1) / pageSize);
}

void PagedPanel::Refresh() {
  int pages = Pages();
  // The panel may have been refilled with fewer children, leaving page_ past the last page.
  page_ = std::clamp(page_, 0, pages - 1);
  if (panel) {
    auto children = vornix::SceneHelpers::Children(panel.get());
    for (std::size_t i = 0; i < children.size(); ++i) {
      // With 14 a page, child 13 falls on page 0 and child 14 on page 1.
      int p = static_cast<int>(i) / std::max(1, pageSize);
      children[i]->SetActive(p == page_);
    }
  }
  if (auto* t = label.get()) t->SetText(std::to_string(page_ + 1) + " / " + std::to_string(pages));
  if (auto* b = prev.get()) b->interactable = page_ > 0;
  if (auto* b = next.get()) b->interactable = page_ < pages - 1;
  if (auto* p = pager.get()) p->SetActive(pages > 1);
}

void PagedPanel::NextPage() { ToPage(page_ + 1); }
void PagedPanel::PrevPage() { ToPage(page_ - 1); }

void PagedPanel::ToPage(int page) {
  if (page < 0 || page >= Pages()) return;
  page_ = page;
  Refresh();
}

}  // namespace brainory
