// SPDX-License-Identifier: MIT
#pragma once
// The vocabulary the screen builders are written in: nodes placed by anchors on their parent
// (and kept there when the parent's width follows the screen's shape), panels, labels, buttons
// and rows. One unit is one pixel of the 1080 x 1920 reference canvas; y points up.
#include <string>

#include "app/scene/theme.h"
#include "host/scene/audio.h"
#include "host/scene/controls.h"
#include "host/scene/graphics.h"
#include "host/scene/layout.h"

namespace brainory::ui {

using host::GameObject;
using host::Vector2;

struct Insets {
  float left = 0, right = 0, top = 0, bottom = 0;
};

GameObject* Node(const std::string& name, GameObject* parent);

// Stretched over the parent and centred, not pinned: for frames, which slide by their position.
GameObject* Stretch(GameObject* o);

// Placement. Each keeps its anchored position through RectPin.
// Stretched over the parent, inset from its edges.
GameObject* Fill(GameObject* o, Insets insets = {});
// Stretched across the parent's width (less `side` each side), `top` below its top edge.
GameObject* TopBand(GameObject* o, float top, float height, float side = 0);
GameObject* BottomBand(GameObject* o, float bottom, float height, float side = 0);
// Stretched between two fractions of the parent's width (0 left edge, 1 right edge), inset.
GameObject* Span(GameObject* o, float from, float to, Insets insets = {});
// A fixed size at a point of the parent given in fractions (0.5, 0.5 is the centre), moved by offset.
GameObject* At(GameObject* o, Vector2 anchor, Vector2 offset, Vector2 size);

// The interface text of a key in the language file: a label, button or header made with one
// shows that text and follows the interface language when it changes.
struct Key {
  explicit Key(const char* name) : name(name) {}
  const char* name;
};

// Graphics.
// A plain panel, or a rounded one of any size when radius is given.
host::Image* Panel(GameObject* o, host::Color color, int radius = 0);
// A rounded card with a soft shadow under it, as the object's first two children ("Shadow" and
// "Face"); the face's image.
host::Image* Card(GameObject* o, host::Color color = theme::kCard, int radius = static_cast<int>(theme::kCorner));
host::Text* Label(GameObject* o, std::string text, int size, host::Color color,
                  host::TextAnchor alignment = host::TextAnchor::MiddleCenter, bool bold = false);
host::Text* Label(GameObject* o, Key text, int size, host::Color color,
                  host::TextAnchor alignment = host::TextAnchor::MiddleCenter, bool bold = false);
host::RichText* RichLabel(GameObject* o, std::string text, int size, host::Color color,
                          host::TextAnchor alignment = host::TextAnchor::MiddleCenter, bool bold = false);

enum class ButtonStyle { Primary, Secondary, Quiet, Icon };
// A button with its caption filling it; placed afterwards (or by a layout group).
host::Button* MakeButton(GameObject* parent, const std::string& name, std::string caption, ButtonStyle style);
host::Button* MakeButton(GameObject* parent, const std::string& name, Key caption, ButtonStyle style);
// A sound shipped under the assets' sounds/ folder, or none when it is not there.
std::shared_ptr<host::AudioClip> ShippedSound(const std::string& name);
// The caption of a button made by MakeButton.
host::Text* Caption(host::Button* button);

// Children laid out in a row or a column; they are placed by the group, not pinned.
host::HorizontalLayoutGroup* Row(GameObject* o, float spacing, host::TextAnchor alignment = host::TextAnchor::MiddleCenter);
// With fullWidth the children take the column's width (it follows the screen's).
host::VerticalLayoutGroup* Column(GameObject* o, float spacing, host::TextAnchor alignment = host::TextAnchor::UpperCenter,
                                  bool fullWidth = false);
// A child of a row or column with this size.
GameObject* Cell(const std::string& name, GameObject* parent, Vector2 size);

// A screen's root: the reference canvas's size, its own canvas and background; it widens or
// narrows with the screen's shape.
GameObject* ScreenRoot(const std::string& name, host::Color background);
// The bar across a screen's top: a back button on the left and a title; the title's text.
host::Text* Header(GameObject* screen, const std::string& title, host::Button** back = nullptr);
host::Text* Header(GameObject* screen, Key title, host::Button** back = nullptr);

}  // namespace brainory::ui
