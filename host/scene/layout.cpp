// SPDX-License-Identifier: MIT
#include "host/scene/layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace host {

namespace {

// Sizes and positions objects by writing straight into their transforms: groups arrange a parent's
// children, and the aspect fitter shapes its own object. Both group passes collect the
// participating children as Item pairs, settle sizes, work out the space left over, then hand each
// child to PlaceTopLeft. Offsets are counted rightwards and downwards from the padded top-left
// corner while y grows upwards, so vertical offsets are subtracted from the rectangle's upper
// edge. The passes keep no state of their own between calls; they read the current transforms
// afresh.
struct Item {
  GameObject* object;
  // Null when the child has no LayoutElement or only a disabled one; the child's own size then
  // counts.
  LayoutElement* element;
};

std::vector<Item> LayoutChildren(GameObject* parent) {
  std::vector<Item> out;
  for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
    GameObject* c = parent->GetChild(i);
    if (!c->ActiveSelf() || c->IsDestroyPending()) continue;
    auto* e = c->GetComponent<LayoutElement>();
    // A disabled element has no say at all: its ignoreLayout does not take the child out, and its
    // preferred sizes are not passed on.
    if (e && e->Enabled() && e->ignoreLayout) continue;
    out.push_back({c, e && e->Enabled() ? e : nullptr});
  }
  return out;
}

// 0 left/top, 0.5 centre, 1 right/bottom of the alignment.
float AlignX(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1;
    default: return 0;
  }
}
float AlignY(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 1;
    default: return 0;
  }
}

// Puts the child so that its rectangle's top-left corner is at (left, top) of the parent's space.
void PlaceTopLeft(GameObject* child, float left, float top, Vector2 size) {
  auto& t = child->Transform();
  t.SetSize(size);
  Vector2 s = t.Size();
  // The transform stores the pivot's position, not the corner's. With left 10, top 200, size 100 x
  // 40 and a centred pivot this gives x = 60 and y = 180.
  t.localPosition.x = left + t.pivot.x * s.x;
  t.localPosition.y = top - (1 - t.pivot.y) * s.y;
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
  GameObject* o = Owner();
  auto items = LayoutChildren(o);
  // Needed for more than speed: size() - 1 below is unsigned and would wrap around for an empty
  // list.
  if (items.empty()) return;
  Rect r = o->Transform().GetRect();
  float contentW = r.width - padding.left - padding.right;
  float contentH = r.height - padding.top - padding.bottom;
  float mainSpace = vertical_ ? contentH : contentW;
  float crossSpace = vertical_ ? contentW : contentH;
  bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  bool controlCross = vertical_ ? childControlWidth : childControlHeight;
  bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

  std::vector<Vector2> sizes;
  float total = 0;
  for (auto& it : items) {
    Vector2 s = it.object->Transform().Size();
    if (it.element) {
      if (childControlWidth && it.element->preferredWidth >= 0) s.x = it.element->preferredWidth;
      if (childControlHeight && it.element->preferredHeight >= 0) s.y = it.element->preferredHeight;
    }
    float& cross = vertical_ ? s.x : s.y;
    // Stretching comes after the preferred sizes, so it overrides a preferred cross size. The
    // reference writes into s before it is stored.
    if (controlCross && expandCross) cross = crossSpace;
    sizes.push_back(s);
    total += vertical_ ? s.y : s.x;
  }
  total += spacing * static_cast<float>(items.size() - 1);
  float extra = mainSpace - total;
  // Spare room is shared equally on top of each size. Three children of 100 with spacing 10 in a
  // space of 500 total 320, so each gains 60 and becomes 160.
  if (controlMain && expandMain && extra > 0) {
    float each = extra / static_cast<float>(items.size());
    for (auto& s : sizes) (vertical_ ? s.y : s.x) += each;
    total = mainSpace;
    extra = 0;
  }
  // When the children overflow, extra is negative and the lead is 0, so they run past the right or
  // bottom edge whatever the alignment.
  float lead = std::max(0.f, extra) * (vertical_ ? AlignY(childAlignment) : AlignX(childAlignment));
  float cursor = lead;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Vector2 s = sizes[i];
    float crossSize = vertical_ ? s.x : s.y;
    float crossLead = std::max(0.f, crossSpace - crossSize) * (vertical_ ? AlignX(childAlignment) : AlignY(childAlignment));
    float left = r.x + padding.left + (vertical_ ? crossLead : cursor);
    float top = r.yMax() - padding.top - (vertical_ ? cursor : crossLead);
    PlaceTopLeft(items[i].object, left, top, s);
    cursor += (vertical_ ? s.y : s.x) + spacing;
  }
}

void GridLayoutGroup::ApplyLayout() {
  GameObject* o = Owner();
  auto items = LayoutChildren(o);
  // With no items the column count would be clamped to 0 and the row count would divide by it.
  if (items.empty()) return;
  Rect r = o->Transform().GetRect();
  float contentW = r.width - padding.left - padding.right;
  float contentH = r.height - padding.top - padding.bottom;
  int n = static_cast<int>(items.size());
  int cols = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    int rows = std::max(1, constraintCount);
    // Rounds up, so the row count is a limit rather than a promise: 4 items in 3 rows need 2
    // columns, which then fill only 2 rows.
    cols = (n + rows - 1) / rows;
  } else {
    float step = cellSize.x + spacing.x;
    // The last column has no gap after it, hence the one extra spacing: width 340 with cells of
    // 100 and gaps of 10 gives 350 / 110, so 3 columns. A step of 0 or less falls back to one
    // column.
    cols = step > 0 ? std::max(1, static_cast<int>(std::floor((contentW + spacing.x) / step))) : 1;
  }
  // A local copy, so stretching does not alter the component's own cellSize.
  Vector2 cellSize = this->cellSize;
  if (stretchCellWidth && constraint == Constraint::FixedColumnCount)
    cellSize.x = std::max(0.f, (contentW - (cols - 1) * spacing.x) / static_cast<float>(cols));
  // Clamped only after stretching: 2 items in 4 fixed columns keep quarter-width cells, yet are
  // aligned as a block of 2.
  cols = std::min(cols, n);
  int rows = (n + cols - 1) / cols;
  float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
  float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  float leadX = std::max(0.f, contentW - blockW) * AlignX(childAlignment);
  float leadY = std::max(0.f, contentH - blockH) * AlignY(childAlignment);
  for (int i = 0; i < n; ++i) {
    int col = i % cols, row = i / cols;
    float left = r.x + padding.left + leadX + col * (cellSize.x + spacing.x);
    float top = r.yMax() - padding.top - leadY - row * (cellSize.y + spacing.y);
    PlaceTopLeft(items[i].object, left, top, cellSize);
  }
}

void AspectRatioFitter::ApplyLayout() {
  // Written as a negation so that a NaN ratio is turned away too.
  if (aspectMode == AspectMode::None || !(aspectRatio > 0)) return;
  auto& t = Owner()->Transform();
  Vector2 size = t.Size();
  switch (aspectMode) {
    case AspectMode::WidthControlsHeight:
      t.SetSizeWithCurrentAnchors(Axis::Vertical, size.x / aspectRatio);
      return;
    case AspectMode::HeightControlsWidth:
      t.SetSizeWithCurrentAnchors(Axis::Horizontal, size.y * aspectRatio);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      GameObject* p = Owner()->Parent();
      if (!p) return;
      Rect pr = p->Transform().GetRect();
      if (pr.width <= 0 || pr.height <= 0) return;
      bool fit = aspectMode == AspectMode::FitInParent;
      // Fit and envelope pick opposite sides. In a 400 x 200 parent with ratio 1, fit takes the
      // height and gives 200 x 200; envelope takes the width and gives 400 x 400.
      bool widthLimited = (pr.width / pr.height < aspectRatio) == fit;
      Vector2 s = widthLimited ? Vector2{pr.width, pr.width / aspectRatio} : Vector2{pr.height * aspectRatio, pr.height};
      t.SetSize(s);
      Vector2 c = pr.center();
      // Shifts the pivot's position so that the rectangle itself is centred in the parent,
      // wherever the pivot lies.
      t.localPosition.x = c.x + (t.pivot.x - 0.5f) * s.x;
      t.localPosition.y = c.y + (t.pivot.y - 0.5f) * s.y;
      return;
    }
    default:
      return;
  }
}

}  // namespace host
