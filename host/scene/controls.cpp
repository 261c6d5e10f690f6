// SPDX-License-Identifier: MIT
#include "host/scene/controls.h"

#include <algorithm>

#include "host/base/text.h"
#include "host/scene/draw_list.h"
#include "host/scene/input.h"

namespace host {

namespace {

// Holds the interactive controls and the event routing behind them. Process takes queued pointer
// events, finds the topmost object in the draw list and sends the press to the nearest control at
// or above it. One shared state remembers the selected object and the pressed control between
// events and frames. Selection changes call OnDeselect and OnSelect, which is how a text field
// learns that its editing has ended. Value setters refresh what is displayed before they notify
// listeners.
struct EventState {
  Ref<GameObject> selected;
  Ref<Selectable> pressed;
};

EventState& ES() {
  static EventState s;
  return s;
}

// Walking up lets a press on a label reach the button around it. A control that is not
// interactable is still returned, so it stops the press from going to a parent control.
Selectable* HandlerFor(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->Parent())
    for (auto* s : o->GetComponents<Selectable>())
      if (s->IsActiveAndEnabled()) return s;
  return nullptr;
}

}  // namespace

// ---- Selectable ----

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // One enabled group that is not interactable, on this object or an ancestor, is enough to block
  // the control; a nearer group cannot turn it back on.
  for (GameObject* o = Owner(); o; o = o->Parent())
    for (auto& c : o->Components())
      if (auto* g = GameObject::As<CanvasGroup>(c.get()); g && g->Enabled() && !c->IsDestroyPending() && !g->interactable)
        return false;
  return true;
}

Color Selectable::CurrentTint() const {
  if (!IsInteractable()) return colors.disabled;
  if (pressed_) return colors.pressed;
  return colors.normal;
}

Graphic* Selectable::TargetGraphic() const {
  if (auto* g = targetGraphic.get()) return g;
  return GetComponent<Image>();
}

void Selectable::Select() { EventSystem::SetSelectedGameObject(Owner()); }

void Selectable::OnDisable() {
  pressed_ = false;
  // Clearing the selection calls OnDeselect, so a text field disabled during editing still raises
  // onEndEdit.
  if (EventSystem::CurrentSelected() == Owner()) EventSystem::SetSelectedGameObject(nullptr);
  Component::OnDisable();
}

// ---- Button ----

void Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick();
}

// ---- EventTrigger ----

void EventTrigger::AddTrigger(EventType type, std::function<void()> call) {
  if (call) entries_.emplace_back(type, std::move(call));
}

void EventTrigger::OnPointerDown() {
  Selectable::OnPointerDown();
  Raise(EventType::PointerDown);
}

void EventTrigger::OnPointerUp() {
  Selectable::OnPointerUp();
  Raise(EventType::PointerUp);
}

void EventTrigger::Raise(EventType type) {
  auto entries = entries_;  // a listener may add more
  for (auto& [t, call] : entries)
    if (t == type) call();
}

// ---- InputField ----

void InputField::SetText(std::string value) {
  // With a limit of 3, "abcd" becomes "abc". If the field already holds "abc", the comparison
  // below then stops it without an event.
  if (characterLimit > 0 && text::Length(value) > static_cast<std::size_t>(characterLimit))
    value = text::Substring(value, 0, static_cast<std::size_t>(characterLimit));
  if (value == text_) return;
  text_ = std::move(value);
  Refresh();
  onValueChanged(text_);
}

void InputField::SetTextWithoutNotify(std::string value) {
  text_ = std::move(value);
  Refresh();
}

void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // Set before the selection changes, so callbacks run by that change already find the field
  // focused.
  focused_ = true;
  if (EventSystem::CurrentSelected() != Owner()) EventSystem::SetSelectedGameObject(Owner());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again does not raise
  // onEndEdit twice.
  focused_ = false;
  onEndEdit(text_);
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::Refresh() {
  if (auto* t = textComponent.get()) t->text = text_;
  if (auto* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) {
    Refresh();
    return;
  }
  std::string value = text_;
  const std::string& typed = Input::TypedText();
  for (char32_t cp : text::ToCodePoints(typed)) {
    // Line breaks in typed text are dropped because the Return key is handled below; other control
    // characters, such as tab, are dropped as well.
    if (cp == '\n' || cp == '\r') continue;
    if (cp < 0x20) continue;
    value += text::FromCodePoint(cp);
  }
  // Runs after typed text is added, so Backspace removes the newest character. UTF-8 continuation
  // bytes match 10xxxxxx: for "é", stored as C3 A9, the cut steps back from A9 to C3 and both
  // bytes go.
  if (Input::GetKeyDown(KeyCode::Backspace) && !value.empty()) {
    // Drop one whole code point.
    std::size_t cut = value.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    value.erase(cut);
  }
  bool enter = Input::GetKeyDown(KeyCode::Return);
  if (enter && lineType == LineType::MultiLine) value += '\n';
  // Stored before the field is deactivated, so onEndEdit carries this frame's typing. A newline
  // added above also counts towards the limit.
  SetText(value);
  if (enter && lineType == LineType::SingleLine) DeactivateInputField();
  Refresh();
}

// ---- Dropdown ----

void Dropdown::SetValue(int value) {
  // With three options, 7 becomes 2. The empty case is separate because std::clamp needs an upper
  // bound no lower than the lower one.
  int clamped = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
  if (clamped == value_) {
    RefreshCaption();
    return;
  }
  value_ = clamped;
  RefreshCaption();
  onValueChanged(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
  value_ = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
  RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshCaption();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshCaption();
}

void Dropdown::RefreshCaption() {
  // Options can be shortened directly, so an index past the end gives an empty caption.
  if (auto* t = captionText.get()) t->text = value_ < static_cast<int>(options.size()) ? options[value_] : std::string();
}

void Dropdown::Show() {
  if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractable() || options.empty()) return;
  auto& own = Owner()->Transform();
  Vector2 size = own.Size();
  GameObject* list = GameObject::Create("Dropdown List", Owner());
  list_ = Ref<GameObject>(list);
  auto* canvas = list->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 30000;
  // A blocker over the whole screen closes the list when the player taps beside it.
  GameObject* blocker = GameObject::Create("Blocker", list);
  // Raycast searches from the end of the draw list, so the items must come after this blocker to
  // receive their own taps.
  blocker->Transform().sizeDelta = {100000, 100000};
  blocker->AddComponent<Image>()->color = Color::Clear();
  // The handlers hold a Ref and look the dropdown up when tapped, as it may be gone by then.
  Ref<Dropdown> self(this);
  blocker->AddComponent<Button>()->onClick += [self] {
    if (auto* d = self.get()) d->Hide();
  };
  float itemH = std::max(60.f, size.y);
  GameObject* panel = GameObject::Create("Items", list);
  auto& pt = panel->Transform();
  pt.pivot = {0.5f, 1};
  pt.sizeDelta = {size.x, itemH * static_cast<float>(options.size())};
  // Puts the panel's top centre at the dropdown's bottom centre. For a size of 200 x 80 and a
  // pivot of (0, 0.5) this gives (100, -40).
  pt.localPosition = {(0.5f - own.pivot.x) * size.x, -own.pivot.y * size.y, 0};
  panel->AddComponent<Image>()->color = Color{0.97f, 0.97f, 0.97f, 1};
  for (std::size_t i = 0; i < options.size(); ++i) {
    GameObject* item = GameObject::Create("Item " + std::to_string(i), panel);
    auto& it = item->Transform();
    it.sizeDelta = {size.x, itemH};
    // Positions are measured from the panel's middle: three items 80 high sit at 80, 0 and -80,
    // first option on top.
    it.localPosition = {0, -itemH * (static_cast<float>(i) + 0.5f) + pt.sizeDelta.y * 0.5f, 0};
    item->AddComponent<Image>()->color = static_cast<int>(i) == value_ ? Color{0.85f, 0.90f, 1, 1} : Color::White();
    int index = static_cast<int>(i);
    item->AddComponent<Button>()->onClick += [self, index] {
      if (auto* d = self.get()) {
        // Closes first, so onValueChanged listeners find the list already gone.
        d->Hide();
        d->SetValue(index);
      }
    };
    GameObject* label = GameObject::Create("Item Label", item);
    label->Transform().Stretch();
    auto* text = label->AddComponent<Text>();
    text->text = options[i];
    text->color = Color::Black();
    text->fontSize = static_cast<int>(std::clamp(itemH * 0.5f, 20.f, 60.f));
  }
}

void Dropdown::Hide() {
  if (auto* l = list_.get()) Destroy(l);
  // Dropped at once, so the dropdown no longer refers to the list it has just destroyed.
  list_.Reset();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::Update() {
  Selectable::Update();
  RefreshCaption();
}

// ---- EventSystem ----

GameObject* EventSystem::CurrentSelected() { return ES().selected.get(); }

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = ES().selected.get();
  if (old == object) return;
  // Stored before the callbacks, so a handler asking for the current selection gets the new one.
  ES().selected = Ref<GameObject>(object);
  if (old)
    for (auto* s : old->GetComponents<Selectable>()) s->OnDeselect();
  // An OnDeselect handler may have moved the selection elsewhere; OnSelect is then skipped for
  // this object.
  if (object && ES().selected.get() == object)
    for (auto* s : object->GetComponents<Selectable>()) s->OnSelect();
}

GameObject* EventSystem::Raycast(const DrawList& list, Vector2 screenPixels) {
  // Pointer y runs upwards and draw items run downwards, so y 1420 on a 1920 high list becomes
  // 500.
  Vector2 p{screenPixels.x, static_cast<float>(list.height) - screenPixels.y};
  // Later items are drawn on top, so the search runs backwards and the first match is the one in
  // view.
  for (auto it = list.items.rbegin(); it != list.items.rend(); ++it) {
    if (!it->raycast) continue;
    // A handler run by an earlier event may have destroyed objects that this list still names.
    if (it->object->IsDestroyed() || it->object->IsDestroyPending()) continue;
    if (it->Contains(p)) return it->object;
  }
  return nullptr;
}

void EventSystem::Process(const DrawList& list) {
  auto& es = ES();
  for (const PointerEvent& e : Input::PointerEvents()) {
    if (e.type == PointerEvent::Type::Down) {
      GameObject* hit = Raycast(list, e.position);
      Selectable* s = hit ? HandlerFor(hit) : nullptr;
      // A second press without a release between ends the first one, with no click.
      if (auto* old = es.pressed.get()) old->OnPointerUp();
      es.pressed.Reset();
      if (s && s->IsInteractable()) {
        es.pressed = Ref<Selectable>(s);
        s->OnPointerDown();
        SetSelectedGameObject(s->Owner());
      } else {
        // Pressing empty space or a blocked control clears the selection, which also ends text
        // editing.
        SetSelectedGameObject(nullptr);
      }
    } else if (e.type == PointerEvent::Type::Up) {
      Selectable* s = es.pressed.get();
      es.pressed.Reset();
      if (!s) continue;
      // Sent wherever the release lands, so the control leaves its pressed state. It may also
      // disable the control, which is why the state is checked again before the click.
      s->OnPointerUp();
      GameObject* hit = Raycast(list, e.position);
      // A click needs the release over the same control that took the press.
      if (hit && HandlerFor(hit) == s && s->IsActiveAndEnabled() && s->IsInteractable()) s->OnPointerClick();
    }
  }
}

// Forgets selection and press without calling OnDeselect or OnPointerUp.
void EventSystem::Reset() { ES() = EventState{}; }

}  // namespace host
