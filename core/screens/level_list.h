// SPDX-License-Identifier: MIT
#pragma once
// The level list of one category, a page at a time: every level shows its number and the stars
// of its first record; only the first level, the completed ones and the one after the most
// recent success can be clicked. A click raises OnItemSelect with the category and the index.
#include <memory>

#include "core/content/taxonomy_item.h"
#include "core/screens/select_events.h"
#include "core/ui/game_manager.h"
#include "host/scene/game_object.h"

namespace vornix::screens {

class LevelList : public host::Component, public ManagerLoadedListener {
 public:
  int currentPage = 0;
  int cellsPerPage = 12;  // at least 1
  int levelsCount = 12;
  // Makes one level cell: an object with a LevelCell and a button.
  host::Prefab cellTemplate;
  host::Ref<host::GameObject> panel;
  LevelSelectEvent OnItemSelect;
  std::shared_ptr<TaxonomyItem> category;

  // The number of pages less one: -1 without levels.
  int LastPage() const;

  void ManagerLoaded(GameManager*) override {}

  // Fills the current page for the category and remembers it. The page is kept.
  void FillList(const std::shared_ptr<TaxonomyItem>& taxonomy);
  void RefreshLastList();
  void NextPage();
  void PrevPage();
  void ToPage(int page);

 private:
  void CellClick(const std::shared_ptr<TaxonomyItem>& tax, int levelIndex);
};

}  // namespace vornix::screens
