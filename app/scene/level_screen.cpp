// SPDX-License-Identifier: MIT
#include "app/components/lock_mark.h"
#include "app/scene/art.h"
#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"
#include "core/screens/list_cells.h"

namespace brainory::screens {

using namespace ui;

namespace {

constexpr int kColumns = 3;
constexpr int kRows = 4;
constexpr float kCellHeight = 250;
constexpr float kSpacing = 30;

// A level: its number, three stars, and a lock while it cannot be played.
host::Prefab LevelCellTemplate() {
  // The lambda fills whatever root it is handed and captures nothing, so it stays valid after this
  // function returns.
  return {"Level", [](GameObject& root) {
            root.Transform().sizeDelta = {280, kCellHeight};
            auto* face = Card(&root);
            auto* button = root.AddComponent<host::Button>();
            button->targetGraphic = face;
            auto* cell = root.AddComponent<vornix::screens::LevelCell>();
            cell->bg = face;
            cell->title = RichLabel(TopBand(Node("Number", &root), 20, 130), "", 96, theme::kPrimary,
                                    host::TextAnchor::MiddleCenter, true);
            // Three stars of 62 with two gaps of 8 take 202 of the cell's 280 units of width.
            GameObject* stars = BottomBand(Node("Stars", &root), 28, 64);
            Row(stars, 8, host::TextAnchor::MiddleCenter);
            for (int i = 0; i < 3; ++i) {
              auto* star = Cell("Star " + std::to_string(i + 1), stars, {62, 62})->AddComponent<host::Image>();
              cell->stars.emplace_back(star);
            }
            // The star images get no sprite here. The cell holds both versions and the three
            // images in order from Star 1, so it can set each one.
            cell->star_active = art::Star(62, theme::kGold);
            cell->star_inactive = art::Star(62, theme::kStarOff);
            // The lock is centred 28 + 32 = 60 above the bottom edge, the middle of the star band
            // (28 up, 64 high). It takes the place of the stars, so the two are not meant to show
            // together.
            GameObject* lock = At(Node("Lock", &root), {0.5f, 0}, {0, 28 + 32}, {64, 64});
            auto* lockImage = lock->AddComponent<host::Image>();
            lockImage->sprite = art::Lock(64);
            lockImage->color = theme::kMuted;
            // The mark gets both the lock and the star row, to swap one for the other, and the
            // button. Its canvas group sits on the root, so a fade covers the whole cell and not
            // just the lock.
            auto* mark = root.AddComponent<LockMark>();
            mark->button = button;
            mark->mark = lock;
            mark->unlocked = stars;
            mark->fade = root.AddComponent<host::CanvasGroup>();
          }};
}

}  // namespace

// Builds the level page from the top down and returns the parts that other code wires up. The
// cells panel is left empty; the list gets the panel and the template to fill it from.
LevelScreenParts BuildLevelScreen() {
  GameObject* root = ScreenRoot(names::kLevels, theme::kBackground);
  auto* screen = root->AddComponent<vornix::Screen>();
  screen->scaleAspectRatioWidth = true;
  LevelScreenParts s{screen, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  s.title = Header(root, "", &s.back);
  Label(TopBand(Node("Hint", root), theme::kHeaderHeight + 30, 80, theme::kSideMargin), Key("levels.hint"),
        theme::kBodySize, theme::kMuted);

  // Four rows of 250 and three gaps of 30 make 1090 units, just the height of one full page.
  GameObject* cells = TopBand(Node("Cells", root), theme::kHeaderHeight + 140,
                              kRows * kCellHeight + (kRows - 1) * kSpacing, theme::kSideMargin);
  auto* grid = cells->AddComponent<host::GridLayoutGroup>();
  grid->constraint = host::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = kColumns;
  grid->cellSize = {280, kCellHeight};
  grid->spacing = {kSpacing, kSpacing};
  grid->stretchCellWidth = true;

  s.list = root->AddComponent<vornix::screens::LevelList>();
  s.list->cellTemplate = LevelCellTemplate();
  s.list->panel = cells;
  // A page holds 3 * 4 = 12 cells. The number has to follow the grid's columns and the panel's
  // height: a thirteenth cell would start a fifth row below the panel.
  s.list->cellsPerPage = kColumns * kRows;

  s.pager = BottomBand(Node("Pager", root), 40, 140, theme::kSideMargin);
  Row(s.pager, 40, host::TextAnchor::MiddleCenter);
  s.prev = MakeButton(s.pager, "Prev", "‹", ButtonStyle::Primary);
  s.next = MakeButton(s.pager, "Next", "›", ButtonStyle::Primary);
  // The captions are single arrows, so they get a larger size than the button style gives.
  for (host::Button* b : {s.prev, s.next}) {
    b->Owner()->Transform().sizeDelta = {200, 130};
    Caption(b)->fontSize = 72;
  }
  return s;
}

}  // namespace brainory::screens
