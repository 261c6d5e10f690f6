// SPDX-License-Identifier: MIT
#include "app/scene/art.h"
#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"
#include "core/screens/list_cells.h"

namespace brainory::screens {

using namespace ui;

namespace {

// Builds the category screen: a header, a grid of two columns by seven rows and a pager under it.
// The list receives the cell template and the grid as its panel, and the PagedPanel works on that
// same grid with a page size taken from the same constants. Nothing is filled or connected here;
// the list, the pager and the back button are returned for the caller to wire up.
constexpr int kColumns = 2;
constexpr int kRows = 7;
constexpr float kCellHeight = 168;
constexpr float kSpacing = 18;

// A category: its picture on the left, the name and "open/total" beside it.
host::Prefab CategoryCellTemplate() {
  return {"Category", [](GameObject& root) {
            root.Transform().sizeDelta = {480, kCellHeight};
            Card(&root);
            // Card has to run first, as it creates the "Face" child looked up here.
            root.AddComponent<host::Button>()->targetGraphic = root.FindChild("Face")->GetComponent<host::Image>();
            auto* cell = root.AddComponent<vornix::screens::CategoryCell>();
            // The picture's centre is 68 from the left, so it spans 18 to 118 and leaves 14 before
            // the texts at 132.
            GameObject* picture = At(Node("Picture", &root), {0, 0.5f}, {18 + 50, 0}, {100, 100});
            cell->image = picture->AddComponent<host::Image>();
            cell->image->preserveAspect = true;
            // Two lines of the longest names fit the narrowest phones.
            cell->title = Label(Fill(Node("Title", &root), {132, 12, 14, 58}), "", 30, theme::kInk,
                                host::TextAnchor::MiddleLeft, true);
            cell->title->lineSpacing = 0.95f;
            cell->subtitle = Label(Fill(Node("Subtitle", &root), {132, 12, kCellHeight - 12 - 46, 12}), "",
                                   theme::kSmallSize, theme::kMuted, host::TextAnchor::MiddleLeft);
          }};
}

}  // namespace

CategoryScreenParts BuildCategoryScreen() {
  GameObject* root = ScreenRoot(names::kCategories, theme::kBackground);
  auto* screen = root->AddComponent<vornix::Screen>();
  screen->scaleAspectRatioWidth = true;
  CategoryScreenParts s{screen, nullptr, nullptr, nullptr};
  Header(root, Key("categories.title"), &s.back);

  // Seven rows have six gaps: 7 * 168 + 6 * 18 = 1284. The band is 10 wider at each side than the
  // usual margin, and the grid's padding takes that back, which leaves room for the cards'
  // shadows.
  GameObject* cells = TopBand(Node("Cells", root), theme::kHeaderHeight + 30, kRows * kCellHeight + (kRows - 1) * kSpacing,
                              theme::kSideMargin - 10);
  auto* grid = cells->AddComponent<host::GridLayoutGroup>();
  grid->constraint = host::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = kColumns;
  grid->cellSize = {480, kCellHeight};
  grid->spacing = {kSpacing, kSpacing};
  grid->stretchCellWidth = true;
  grid->padding = {10, 10, 0, 0};

  s.list = root->AddComponent<vornix::screens::CategoryList>();
  s.list->cellTemplate = CategoryCellTemplate();
  s.list->panel = cells;

  GameObject* pager = BottomBand(Node("Pager", root), 40, 140, theme::kSideMargin);
  Row(pager, 40, host::TextAnchor::MiddleCenter);
  s.pager = root->AddComponent<PagedPanel>();
  s.pager->panel = cells;
  // 14 cells, just what the band's height holds; a larger page would run out below it.
  s.pager->pageSize = kColumns * kRows;
  s.pager->pager = pager;
  s.pager->prev = MakeButton(pager, "Prev", "‹", ButtonStyle::Primary);
  // The label has a fixed width so the buttons beside it stay put as the page numbers change.
  s.pager->label = Label(Cell("Page", pager, {240, 140}), "1 / 1", theme::kHeadingSize, theme::kInk,
                         host::TextAnchor::MiddleCenter, true);
  s.pager->next = MakeButton(pager, "Next", "›", ButtonStyle::Primary);
  for (host::Button* b : {s.pager->prev.get(), s.pager->next.get()}) {
    b->Owner()->Transform().sizeDelta = {200, 130};
    Caption(b)->fontSize = 72;
  }
  return s;
}

}  // namespace brainory::screens
