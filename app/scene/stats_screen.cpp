// SPDX-License-Identifier: MIT
#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"

namespace brainory::screens {

using namespace ui;

namespace {

// The blocks are stacked downwards, each top derived from the one above: tiles at 230, modes at
// 230 + 386 + 20 = 636, heading at 762, bars at 826. Raising the tile height therefore pushes
// everything below down and takes the space from the bars, which get what is left, 728.
constexpr float kTilesTop = theme::kHeaderHeight + 30;
constexpr float kTileHeight = 118;
constexpr float kTileSpacing = 16;
// Three rows, for six tiles in two columns; a seventh tile would need a fourth row here.
constexpr float kTilesHeight = 3 * kTileHeight + 2 * kTileSpacing;
constexpr float kModesTop = kTilesTop + kTilesHeight + 20;
constexpr float kModesHeight = 110;
constexpr float kHeadingTop = kModesTop + kModesHeight + 16;
constexpr float kHeadingHeight = 56;
constexpr float kBarsTop = kHeadingTop + kHeadingHeight + 8;
// The bars end above the band kept for toasts; the rows share this height.
constexpr float kBarsHeight = 1920 - theme::kToastBottom - theme::kToastHeight - 16 - kBarsTop;
constexpr int kBarTextSize = 30;

// A figure with its caption above it; the figure's text.
host::Text* Tile(GameObject* tiles, const char* name, const char* caption) {
  // The cell has no width of its own, since the grid sets it. The returned text is the figure,
  // which the view keeps to write into; the caption is fixed.
  GameObject* tile = Cell(name, tiles, {0, kTileHeight});
  Card(tile, theme::kCard, 28);
  Label(TopBand(Node("Caption", tile), 14, 38, 26), Key(caption), 28, theme::kMuted, host::TextAnchor::MiddleLeft);
  return Label(BottomBand(Node("Value", tile), 14, 54, 26), "0", 42, theme::kInk, host::TextAnchor::MiddleLeft, true);
}

// One top-level category: its name, a track with the share of right answers, "right/rounds".
host::Prefab BarRow() {
  // A recipe run once for each row wanted. The name takes the left half, the track 0.52 to 0.83
  // and the value the rest, as shares of the width, so the columns line up from row to row.
  return {"Category", [](GameObject& root) {
            root.Transform().sizeDelta = {0, 0};  // the column gives it its share of the height
            auto* bar = root.AddComponent<StatsBar>();
            bar->name = Label(Span(Node("Name", &root), 0, 0.5f), "", kBarTextSize, theme::kInk, host::TextAnchor::MiddleLeft);
            GameObject* track = Span(Node("Track", &root), 0.52f, 0.83f);
            // A bar of fixed thickness across the middle of the row, whatever the row's height.
            track->Transform().anchorMin.y = track->Transform().anchorMax.y = 0.5f;
            // With both anchors at the same height this is the thickness itself; with stretched
            // anchors it would be added to the row's height. The corner radius of 12 is half of
            // it, which rounds the ends fully.
            track->Transform().sizeDelta.y = 24;
            Panel(track, theme::kStarOff, 12);
            // Starts as wide as the track; the bar keeps the object so that its width can be set
            // to the share.
            GameObject* fill = Fill(Node("Fill", track));
            Panel(fill, theme::kPrimary, 12);
            bar->fill = fill;
            bar->value = Label(Span(Node("Value", &root), 0.84f, 1), "", kBarTextSize, theme::kInk, host::TextAnchor::MiddleRight, true);
          }};
}

}  // namespace

StatsScreenParts BuildStatsScreen() {
  GameObject* root = ScreenRoot(names::kStats, theme::kBackground);
  auto* screen = root->AddComponent<vornix::Screen>();
  screen->scaleAspectRatioWidth = true;
  // The view and the back button are null until the lines below fill them in.
  StatsScreenParts s{screen, nullptr, nullptr};
  Header(root, Key("stats.title"), &s.back);
  auto* view = root->AddComponent<PlayerStatsView>();
  s.view = view;

  GameObject* tiles = TopBand(Node("Tiles", root), kTilesTop, kTilesHeight, theme::kSideMargin);
  auto* grid = tiles->AddComponent<host::GridLayoutGroup>();
  grid->constraint = host::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  // Two cells of 480 and the gap of 20 make 980, while the band is 1000 wide on the reference
  // canvas, so the cells are allowed to stretch.
  grid->cellSize = {480, kTileHeight};
  grid->spacing = {20, kTileSpacing};
  grid->stretchCellWidth = true;
  // The order of these calls is the order of the tiles in the grid.
  view->games = Tile(tiles, "Games", "stats.games");
  view->wonLost = Tile(tiles, "WonLost", "stats.won_lost");
  view->score = Tile(tiles, "Score", "stats.score");
  view->stars = Tile(tiles, "Stars", "stats.stars");
  view->time = Tile(tiles, "Time", "stats.time");
  view->streak = Tile(tiles, "Streak", "stats.streak");

  GameObject* modes = TopBand(Node("Modes", root), kModesTop, kModesHeight, theme::kSideMargin);
  Card(modes, theme::kCard, 28);
  // Two lines of 45, each 10 from its edge, use up the card's height of 110 exactly.
  view->inputs = Label(TopBand(Node("Inputs", modes), 10, 45, 24), "", kBarTextSize, theme::kInk, host::TextAnchor::MiddleLeft);
  view->modes = Label(BottomBand(Node("Modes", modes), 10, 45, 24), "", kBarTextSize, theme::kInk, host::TextAnchor::MiddleLeft);

  view->right = Label(TopBand(Node("Right", root), kHeadingTop, kHeadingHeight, theme::kSideMargin + 4), "",
                      theme::kSmallSize + 2, theme::kInk, host::TextAnchor::MiddleLeft, true);
  GameObject* bars = TopBand(Node("Bars", root), kBarsTop, kBarsHeight, theme::kSideMargin + 4);
  auto* column = Column(bars, 6, host::TextAnchor::UpperCenter, true);
  // The column sets the heights, as the rows come with none. Ten categories would get (728 - 9 *
  // 6) / 10 = 67.4 each, and more categories make thinner rows instead of running into the toast
  // band.
  column->childControlHeight = true;
  column->childForceExpandHeight = true;
  // The list is left empty here; the view receives the container and the row's recipe to fill it
  // with.
  view->bars = bars;
  view->barTemplate = BarRow();
  return s;
}

}  // namespace brainory::screens
