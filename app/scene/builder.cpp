// SPDX-License-Identifier: MIT
#include "app/scene/builder.h"

#include <filesystem>

#include "app/audio/effects_player.h"
#include "app/scene/art.h"
#include "core/ui/localized_text.h"
#include "host/scene/assets.h"
#include "host/scene/audio.h"

namespace brainory::ui {

namespace {

// Creates scene nodes, places them on their parents and gives them images, texts, buttons and
// layout groups. The pinned placement helpers set anchors, pivot and size first and then come
// here, where the anchored position is stored in the object's RectPin and applied to its transform
// at once; the two must agree. They return the object they were given, so calls can be nested
// around Node. Buttons and headers are assembled from the same helpers, and their Key versions
// build with an empty text and then attach a LocalizedText to it.
void Pin(GameObject* o, Vector2 anchored) {
  auto* pin = o->GetOrAddComponent<host::RectPin>();
  pin->anchoredPosition = anchored;
  o->Transform().SetAnchoredPosition(anchored);
}

// Buttons click when the sound is there; without it they stay silent.
std::shared_ptr<host::AudioClip> ClickSound() {
  // Looked up once, at the first button; the result is kept for the rest of the run, even when it
  // is null.
  static std::shared_ptr<host::AudioClip> clip = ShippedSound("click");
  return clip;
}

}  // namespace

std::shared_ptr<host::AudioClip> ShippedSound(const std::string& name) {
  auto path = host::Assets::Resolve("sounds/" + name + ".wav");
  // The path serves only to check that the file is there; the clip itself is loaded by its bare
  // name.
  return path && std::filesystem::exists(*path) ? host::AudioClip::Load(name) : nullptr;
}

GameObject* Node(const std::string& name, GameObject* parent) { return GameObject::Create(name, parent); }

GameObject* Stretch(GameObject* o) {
  o->Transform().Stretch();
  return o;
}

GameObject* Fill(GameObject* o, Insets in) {
  auto& t = o->Transform();
  t.anchorMin = {0, 0};
  t.anchorMax = {1, 1};
  t.pivot = {0.5f, 0.5f};
  // With the anchors at the parent's corners, the size is a difference from the parent's, hence
  // negative. Uneven insets also move the centre: 20 at the top and 40 at the bottom take 60 off
  // the height and shift it up by 10.
  t.sizeDelta = {-(in.left + in.right), -(in.top + in.bottom)};
  Pin(o, {(in.left - in.right) / 2, (in.bottom - in.top) / 2});
  return o;
}

// A band across the parent's width along its top (edge 1) or bottom (edge 0), `offset` in from that edge.
static GameObject* Band(GameObject* o, float edge, float offset, float height, float side) {
  auto& t = o->Transform();
  t.anchorMin = {0, edge};
  t.anchorMax = {1, edge};
  // The pivot sits on the same edge as the anchors, so the offset runs to the band's near side. As
  // y points up, a top band 600 down is pinned at -600.
  t.pivot = {0.5f, edge};
  t.sizeDelta = {-2 * side, height};
  Pin(o, {0, edge > 0.5f ? -offset : offset});
  return o;
}

GameObject* TopBand(GameObject* o, float top, float height, float side) { return Band(o, 1, top, height, side); }

GameObject* BottomBand(GameObject* o, float bottom, float height, float side) { return Band(o, 0, bottom, height, side); }

GameObject* Span(GameObject* o, float from, float to, Insets in) {
  // Fill has to come first because it sets both anchors to the full width; only their x is
  // narrowed afterwards, and the insets then count from the new edges.
  Fill(o, in);
  o->Transform().anchorMin.x = from;
  o->Transform().anchorMax.x = to;
  return o;
}

GameObject* At(GameObject* o, Vector2 anchor, Vector2 offset, Vector2 size) {
  auto& t = o->Transform();
  // With both anchors on one point the size is the object's own, and the offset leads to its
  // centre.
  t.anchorMin = t.anchorMax = anchor;
  t.pivot = {0.5f, 0.5f};
  t.sizeDelta = size;
  Pin(o, offset);
  return o;
}

host::Image* Panel(GameObject* o, host::Color color, int radius) {
  auto* image = o->AddComponent<host::Image>();
  image->color = color;
  if (radius > 0) {
    image->sprite = art::Rounded(radius);
    image->type = host::Image::Type::Sliced;
  }
  return image;
}

host::Image* Card(GameObject* o, host::Color color, int radius) {
  // Children draw after their parent: the shadow and the face are the card's first children.
  GameObject* shadow = Fill(Node("Shadow", o), {-4, -4, 2, -10});
  // The negative insets let the shadow reach 4 past each side and 10 below the card, while it
  // starts 2 under the top. Its radius grows by the same 4.
  Panel(shadow, theme::kShadow, radius + 4)->raycastTarget = false;
  GameObject* face = Fill(Node("Face", o));
  for (GameObject* part : {shadow, face}) {
    // Keeps a layout group on the card from placing the shadow and face as if they were cells.
    part->AddComponent<host::LayoutElement>()->ignoreLayout = true;
  }
  // The indices are set explicitly because the card may already have children, which must draw
  // over both.
  shadow->SetSiblingIndex(0);
  face->SetSiblingIndex(1);
  // The card itself takes the pointer (and is what a click by path finds); it draws nothing.
  if (!o->GetComponent<host::Image>()) o->AddComponent<host::Image>()->color = host::Color::Clear();
  // Callers get the face's image, so recolouring it does not touch the clear image on the card
  // itself.
  return Panel(face, color, radius);
}

host::Text* Label(GameObject* o, std::string text, int size, host::Color color, host::TextAnchor alignment, bool bold) {
  auto* t = o->AddComponent<host::Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = color;
  t->alignment = alignment;
  t->fontStyle = bold ? host::FontStyle::Bold : host::FontStyle::Normal;
  return t;
}

host::Text* Label(GameObject* o, Key text, int size, host::Color color, host::TextAnchor alignment, bool bold) {
  host::Text* t = Label(o, std::string(), size, color, alignment, bold);
  vornix::LocalizedText::Attach(t, text.name);
  return t;
}

host::RichText* RichLabel(GameObject* o, std::string text, int size, host::Color color, host::TextAnchor alignment,
                          bool bold) {
  auto* t = o->AddComponent<host::RichText>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = color;
  t->alignment = alignment;
  t->fontStyle = bold ? host::FontStyle::Bold : host::FontStyle::Normal;
  return t;
}

host::Button* MakeButton(GameObject* parent, const std::string& name, std::string caption, ButtonStyle style) {
  GameObject* o = Node(name, parent);
  // A starting size; callers that place the button, or size it for a group, overwrite it.
  o->Transform().sizeDelta = {720, theme::kButtonHeight};
  host::Color fill = theme::kPrimary, ink = theme::kOnPrimary;
  if (style == ButtonStyle::Secondary) fill = theme::kCard, ink = theme::kPrimary;
  if (style == ButtonStyle::Quiet) fill = host::Color::FromBytes(222, 228, 242), ink = theme::kInk;
  if (style == ButtonStyle::Icon) fill = host::Color{1, 1, 1, 0.18f}, ink = theme::kOnPrimary;
  // Only the secondary style is a card, so its face is a child; in the other styles the image is
  // on the button object itself.
  host::Image* face = style == ButtonStyle::Secondary ? Card(o, fill, static_cast<int>(theme::kCorner))
                                                     : Panel(o, fill, static_cast<int>(theme::kCorner));
  auto* button = o->AddComponent<host::Button>();
  button->targetGraphic = face;
  o->AddComponent<EffectsPlayer>()->onClickAudio = ClickSound();
  // Added after the card's parts, so the caption draws over the face. Caption() finds it by this
  // name.
  GameObject* label = Fill(Node("Caption", o), {24, 24, 8, 8});
  Label(label, std::move(caption), style == ButtonStyle::Icon ? 72 : theme::kButtonSize, ink,
        host::TextAnchor::MiddleCenter, style != ButtonStyle::Quiet);
  return button;
}

host::Button* MakeButton(GameObject* parent, const std::string& name, Key caption, ButtonStyle style) {
  host::Button* button = MakeButton(parent, name, std::string(), style);
  vornix::LocalizedText::Attach(Caption(button), caption.name);
  return button;
}

host::Text* Caption(host::Button* button) {
  // A null button, or one without a child of this name, gives null.
  GameObject* label = button ? button->Owner()->FindChild("Caption") : nullptr;
  return label ? label->GetComponent<host::Text>() : nullptr;
}

host::HorizontalLayoutGroup* Row(GameObject* o, float spacing, host::TextAnchor alignment) {
  auto* row = o->AddComponent<host::HorizontalLayoutGroup>();
  row->spacing = spacing;
  row->childAlignment = alignment;
  // The children are not spread over spare room; they stay together at the chosen alignment.
  row->childForceExpandWidth = false;
  row->childForceExpandHeight = false;
  return row;
}

host::VerticalLayoutGroup* Column(GameObject* o, float spacing, host::TextAnchor alignment, bool fullWidth) {
  auto* column = o->AddComponent<host::VerticalLayoutGroup>();
  column->spacing = spacing;
  column->childAlignment = alignment;
  column->childControlWidth = fullWidth;
  column->childForceExpandWidth = fullWidth;
  column->childForceExpandHeight = false;
  return column;
}

GameObject* Cell(const std::string& name, GameObject* parent, Vector2 size) {
  GameObject* o = Node(name, parent);
  o->Transform().sizeDelta = size;
  return o;
}

GameObject* ScreenRoot(const std::string& name, host::Color background) {
  GameObject* o = Node(name, nullptr);
  o->Transform().sizeDelta = {1080, 1920};
  o->AddComponent<host::Canvas>();
  o->AddComponent<host::Image>()->color = background;
  return o;
}

host::Text* Header(GameObject* screen, const std::string& title, host::Button** back) {
  GameObject* bar = TopBand(Node("Header", screen), 0, theme::kHeaderHeight);
  Panel(bar, theme::kPrimary);
  host::Button* button = MakeButton(bar, "Back", "‹", ButtonStyle::Icon);
  // The offset goes to the button's centre: 30 of margin plus half of its 120 width.
  At(button->Owner(), {0, 0.5f}, {30 + 60, -10}, {120, 120});
  if (back) *back = button;
  // The back button ends at 150, so 170 keeps the title clear of it, and the same inset on the
  // right keeps the title centred.
  GameObject* text = Fill(Node("Title", bar), {170, 170, 20, 40});
  return Label(text, title, theme::kHeadingSize, theme::kOnPrimary, host::TextAnchor::MiddleCenter, true);
}

host::Text* Header(GameObject* screen, Key title, host::Button** back) {
  host::Text* text = Header(screen, std::string(), back);
  vornix::LocalizedText::Attach(text, title.name);
  return text;
}

}  // namespace brainory::ui
