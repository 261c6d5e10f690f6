// SPDX-License-Identifier: MIT
#pragma once
// Layout components, applied once a frame after the routines and before drawing, parents first.
#include "host/scene/graphics.h"

namespace host {

class LayoutController : public Component {
 public:
  LayoutController() { AddKind(kKindLayoutController); }
  virtual void ApplyLayout() = 0;
};
template <>
inline constexpr std::uint16_t kComponentKindOf<LayoutController> = kKindLayoutController;

// Per-child preferences for layout groups.
class LayoutElement : public Component {
 public:
  LayoutElement() { AddKind(kKindLayoutElement); }
  bool ignoreLayout = false;
  float preferredWidth = -1;  // below 0: the child's own size
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
};
template <>
inline constexpr std::uint16_t kComponentKindOf<LayoutElement> = kKindLayoutElement;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Stacks the active children from top to bottom (or left to right).
class HorizontalOrVerticalLayoutGroup : public LayoutController {
 public:
  Padding padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  void ApplyLayout() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Places the active children in cells, row by row from the top-left corner.
class GridLayoutGroup : public LayoutController {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Padding padding;
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // With FixedColumnCount: the cells widen (or narrow) so the columns fill the content width.
  bool stretchCellWidth = false;
  void ApplyLayout() override;
};

// Keeps the object at its anchored position when its parent's size changes (the position is
// otherwise kept relative to the parent's pivot): an object anchored to a corner stays there.
// Not for children that a layout group places.
class RectPin : public LayoutController {
 public:
  Vector2 anchoredPosition;
  void ApplyLayout() override { Transform().SetAnchoredPosition(anchoredPosition); }
};

// Keeps the object's width to height ratio.
class AspectRatioFitter : public LayoutController {
 public:
  AspectRatioFitter() { AddKind(kKindAspectRatioFitter); }
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1;
  void ApplyLayout() override;
};
template <>
inline constexpr std::uint16_t kComponentKindOf<AspectRatioFitter> = kKindAspectRatioFitter;

}  // namespace host
