// SPDX-License-Identifier: MIT
#pragma once
// Interactive UI components and the event system that turns pointer and keyboard input into
// clicks, typing and the current selection.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/base/event.h"
#include "host/scene/graphics.h"

namespace host {

struct DrawList;

// Tints of the target graphic by state, multiplied into its colour when drawn.
struct ColorBlock {
  Color normal = Color::White();
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
 public:
  Selectable() { AddKind(kKindSelectable); }
  bool interactable = true;
  // The graphic that shows the state; the Image on the same object when not set.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  // Interactable here and in every enclosing canvas group.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  Color CurrentTint() const;
  Graphic* TargetGraphic() const;
  void Select();

  // Event system side.
  virtual void OnPointerDown() { pressed_ = true; }
  virtual void OnPointerUp() { pressed_ = false; }
  virtual void OnPointerClick() {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}

  void OnDisable() override;

 private:
  bool pressed_ = false;
};
template <>
inline constexpr std::uint16_t kComponentKindOf<Selectable> = kKindSelectable;

class Button : public Selectable {
 public:
  // Listeners run in subscription order on every accepted click.
  Event<> onClick;
  // A click from code: listeners run when the button is interactable and active.
  void Click();
  void OnPointerClick() override { Click(); }
};

// Calls listeners for raw pointer events on its object (the nearest handler takes the event).
class EventTrigger : public Selectable {
 public:
  enum class EventType { PointerDown, PointerUp, PointerClick };
  EventTrigger() { colors.pressed = colors.disabled = colors.normal; }
  void AddTrigger(EventType type, std::function<void()> call);
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerClick() override { Raise(EventType::PointerClick); }

 private:
  void Raise(EventType type);
  std::vector<std::pair<EventType, std::function<void()>>> entries_;
};

class InputField : public Selectable {
 public:
  enum class LineType { SingleLine, MultiLine };
  // Shows the text; the placeholder shows while the text is empty.
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  int characterLimit = 0;  // in UTF-16 units; 0: no limit
  LineType lineType = LineType::SingleLine;

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& GetText() const { return text_; }
  // Raises onValueChanged when the text changes.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  // Puts the text cursor here: typing goes to this field.
  void ActivateInputField();
  void DeactivateInputField();
  bool IsFocused() const { return focused_; }

  void Update() override;
  void OnPointerClick() override { ActivateInputField(); }
  void OnDeselect() override;

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  Ref<Text> captionText;
  Event<int> onValueChanged;

  int Value() const { return value_; }
  // Clamped to the options; raises onValueChanged when it changes.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  void AddOptions(const std::vector<std::string>& more);
  void ClearOptions();
  // Opens the list of options over everything else; picking one closes it.
  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }

  void OnPointerClick() override { IsExpanded() ? Hide() : Show(); }
  void OnDisable() override;
  void Update() override;

 private:
  void RefreshCaption();
  int value_ = 0;
  Ref<GameObject> list_;
};

class EventSystem {
 public:
  static GameObject* CurrentSelected();
  static void SetSelectedGameObject(GameObject* object);
  // The object a press at this screen point hits, top first (nullptr when nothing takes it).
  static GameObject* Raycast(const DrawList& list, Vector2 screenPixels);
  // Frame loop: pointer presses and releases become clicks on the topmost hit; typing goes to
  // the focused input field. The pressed object is kept as a Ref between frames.
  static void Process(const DrawList& list);
  static void Reset();
};

}  // namespace host
