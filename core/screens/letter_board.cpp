// SPDX-License-Identifier: MIT
#include "core/screens/letter_board.h"

#include <algorithm>

#include "host/base/text.h"

namespace vornix::screens {

// Builds a row of letter buttons from a word and tracks which one has the focus. SetWord recreates
// the buttons and wires their clicks to OnLetterClick; SetSelect and SelectNext move
// selectorIndex, which the focused-letter methods then use. OpenLetter, OpenFocusedLetter and
// LetterButton::SetLetter end in CheckIsWordComplete, which raises OnWordComplete or OnMistake.
// Separators have buttons too, so an index in the buttons list can point to one.
bool LetterBoard::IsSeparator(char16_t c) { return kSeparators.find(c) != std::u16string_view::npos; }

void LetterBoard::Awake() {
  Component::Awake();
  if (auto* frame = selection.get(); frame && !selectionTween) selectionTween = std::make_unique<TweenBox>(frame->Owner());
}

void LetterBoard::Update() {
  Component::Update();
  if (selectionTween) selectionTween->Tick();
}

LetterButton* LetterBoard::ButtonAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return buttons[static_cast<std::size_t>(index)].get();
}

void LetterBoard::SetWord(const std::vector<std::string>& word, LetterState state) {
  std::string joined;
  for (auto& part : word) joined += part;
  SetWord(joined, state);
}

void LetterBoard::SetWord(const std::string& word, LetterState state) {
  originalWord = word;
  isHiddenBoard = state == LetterState::Hidden;
  if (word.empty()) return;
  // Buttons are made from the trimmed capitals, while originalWord stays as given: " ab c" yields
  // four buttons, A, B, a hidden separator and C.
  std::u16string worked = host::text::ToUtf16(host::text::ToUpper(host::text::Trim(word)));
  Clear();
  buttons.clear();
  host::Ref<LetterBoard> self(this);
  for (char16_t c : worked) {
    host::GameObject* o = host::Instantiate(buttonTemplate, Owner());
    auto* b = o ? o->GetComponent<LetterButton>() : nullptr;
    if (!b) continue;
    b->board = this;
    b->originalLetter = c;
    bool separator = IsSeparator(c);
    // A separator holds its value from the start, so it needs no input and still appears in the
    // text sent to OnMistake.
    b->value = separator ? std::optional<char16_t>(c) : std::nullopt;
    if (!b->label) b->label = o->GetComponentInChildren<host::Text>(true);
    if (auto* text = b->label.get()) text->SetText(host::text::ToUtf8(c));
    b->State(separator ? LetterState::Hidden : state);
    buttons.emplace_back(b);
    if (!b->btn) b->btn = o->GetComponent<host::Button>();
    if (auto* button = b->btn.get()) {
      host::Ref<LetterButton> ref(b);
      button->onClick += [self, ref, c] {
        // The state is tested at click time, not when the handler is added, because it can change
        // later; the references guard against a board or button destroyed meanwhile.
        if (self && ref && ref->State() != LetterState::Hidden) self->OnLetterClick(ref.get(), c);
      };
    }
  }
  // The selection frame draws over the new buttons.
  if (auto* frame = selection.get()) frame->Owner()->SetSiblingIndex(static_cast<int>(Owner()->Children().size()) - 1);
}

void LetterBoard::Clear() {
  HideSelection();
  host::GameObject* keep = selection ? selection->Owner() : nullptr;
  for (host::GameObject* child : Owner()->Children()) {
    // The selection frame can be a child of this board and must outlive the rebuild.
    if (child == keep) continue;
    // Destroy takes effect at the frame's end: meanwhile the old buttons take no place in the layout.
    child->SetActive(false);
    host::Destroy(child);
  }
}

void LetterBoard::HideSelection() {
  if (auto* frame = selection.get()) frame->Owner()->SetActive(false);
}

void LetterBoard::SetSelect(int index) {
  if (index < 0 || index > Count()) return;
  // One past the end is accepted and means no visible selection; selectorIndex then keeps its
  // former value.
  if (index == Count()) {
    HideSelection();
    return;
  }
  LetterButton* b = ButtonAt(index);
  if (!b || !b->btn) {
    HideSelection();
    return;
  }
  if (auto* frame = selection.get()) {
    host::Vector3 p = b->Transform().localPosition;
    frame->Transform().localPosition = {p.x, p.y, 0};
    frame->Owner()->SetActive(true);
    if (selectionTween) selectionTween->MoveInTime(frame->Transform().localPosition, 100, nullptr);
  }
  selectorIndex = index;
}

void LetterBoard::SetSelect(LetterButton* btn) {
  for (int i = 0; i < Count(); ++i)
    if (ButtonAt(i) == btn) {
      SetSelect(i);
      return;
    }
}

void LetterBoard::SelectNext() {
  int n = Count();
  if (n == 0) return;
  int index = selectorIndex;
  for (int step = 0; step < n; ++step) {
    // Wraps at the end: with three buttons, index 2 is followed by 0. At most n steps are taken,
    // so a board holding nothing but separators ends the loop with its selection unchanged.
    index = index + 1 >= n ? 0 : index + 1;
    if (auto* b = ButtonAt(index); b && !IsSeparator(b->originalLetter)) {
      SetSelect(index);
      return;
    }
  }
}

void LetterBoard::SetFocusedButtonLetter(char16_t c, LetterButton* releaseButton) {
  LetterButton* focused = ButtonAt(selectorIndex);
  if (!focused) return;
  // Must come before SetLetter, which overwrites the remembered pool button; in the other order
  // the newly used letter would be reopened instead of the old one.
  focused->ReleaseSourceButton();
  focused->SetLetter(c, releaseButton);
}

bool LetterBoard::OpenLetter(char16_t c) {
  for (auto& ref : buttons) {
    LetterButton* b = ref.get();
    // Repeated letters open one per call, from the left: for ANNA, closed at first, N opens index
    // 1, then index 2, and a third call returns false.
    if (!b || b->originalLetter != c || b->isOpen()) continue;
    b->State(LetterState::Open);
    CheckIsWordComplete();
    return true;
  }
  return false;
}

void LetterBoard::OpenFocusedLetter() {
  if (LetterButton* b = ButtonAt(selectorIndex)) {
    b->State(LetterState::Open);
    CheckIsWordComplete();
  }
}

std::optional<char16_t> LetterBoard::GetFocusedLetter() const {
  LetterButton* b = ButtonAt(selectorIndex);
  return b ? std::optional<char16_t>(b->originalLetter) : std::nullopt;
}

void LetterBoard::CheckIsWordComplete() {
  bool complete = true, filled = true;
  std::u16string letters;
  for (auto& ref : buttons) {
    LetterButton* b = ref.get();
    if (!b) continue;
    bool separator = IsSeparator(b->originalLetter);
    // A closed slot keeps its old letter but shows none: it does not count as holding it.
    if (!separator && !(b->isOpen() && b->value == b->originalLetter)) complete = false;
    if (!separator && !b->isOpen()) filled = false;
    if (b->value) letters += *b->value;
  }
  // Tested first because a complete word is also filled, and would otherwise be reported as a
  // mistake.
  if (complete) {
    OnWordComplete(originalWord);
  } else if (filled) {
    OnMistake(host::text::ToUtf8(letters));
  }
}

}  // namespace vornix::screens
