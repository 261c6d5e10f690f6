// SPDX-License-Identifier: MIT
#pragma once
// Drawable UI components and their canvases.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/game_object.h"
#include "host/scene/texture.h"

namespace host {

// Canvases draw in ascending sortingOrder; equal orders draw the farther one (greater depth)
// first, then in hierarchy order. A nested canvas draws in place unless overrideSorting.
class Canvas : public Component {
 public:
  Canvas() { AddKind(kKindCanvas); }
  enum class RenderMode { WorldSpace, ScreenSpaceOverlay };
  int sortingOrder = 0;
  bool overrideSorting = false;
  // WorldSpace canvases are seen through the main camera; overlay canvases fill the screen.
  RenderMode renderMode = RenderMode::WorldSpace;
};
template <>
inline constexpr std::uint16_t kComponentKindOf<Canvas> = kKindCanvas;

// Fades and blocks a whole subtree.
class CanvasGroup : public Component {
 public:
  CanvasGroup() { AddKind(kKindCanvasGroup); }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
template <>
inline constexpr std::uint16_t kComponentKindOf<CanvasGroup> = kKindCanvasGroup;

class Graphic : public Component {
 public:
  Graphic() { AddKind(kKindGraphic); }
  Color color = Color::White();
  // Takes pointer hits (and so blocks what lies below).
  bool raycastTarget = true;
};
template <>
inline constexpr std::uint16_t kComponentKindOf<Graphic> = kKindGraphic;

class Image : public Graphic {
 public:
  Image() { AddKind(kKindImage); }
  // Sliced: the sprite's border keeps its size, the middle stretches (rounded panels of any size).
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
  enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  std::shared_ptr<Sprite> sprite;  // none: a plain rectangle in the colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = Origin360Top;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // A radial fill without a picture draws a ring this thick, as a fraction of the radius.
  float ringThickness = 0.2f;

  void SetFill(FillMethod method, float amount, int origin) {
    type = Type::Filled;
    fillMethod = method;
    fillAmount = amount;
    fillOrigin = origin;
  }
  // The share of the picture drawn: 1 for a simple image, the clamped fill amount otherwise.
  float DrawnFraction() const;
};
template <>
inline constexpr std::uint16_t kComponentKindOf<Image> = kKindImage;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// One run of text with a single look, as the renderer lays it out.
struct TextRun {
  std::string text;  // no line breaks inside; a run with lineBreak ends its line
  Color color;
  bool bold = false;
  bool italic = false;
  float size = 0;  // font size in reference units
  bool lineBreak = false;
};

class Text : public Graphic {
 public:
  Text() {
    raycastTarget = false;
    AddKind(kKindText);
  }
  std::string text;
  int fontSize = 40;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1;

  void SetText(std::string value) { text = std::move(value); }
  // What the player reads (markup removed for rich text).
  virtual std::string PlainText() const { return text; }
  // The runs to draw, in order.
  virtual std::vector<TextRun> Runs() const;
};
template <>
inline constexpr std::uint16_t kComponentKindOf<Text> = kKindText;

// Text with markup: <b>, <i>, <color=#RRGGBB[AA]> or a colour name, <size=N> or <size=N%>, <br>.
// Unknown tags stay as typed.
class RichText : public Text {
 public:
  std::string PlainText() const override;
  std::vector<TextRun> Runs() const override;
};

std::vector<TextRun> ParseRichText(std::string_view markup, Color color, float size, FontStyle style);

}  // namespace host
