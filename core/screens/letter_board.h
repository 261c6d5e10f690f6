// SPDX-License-Identifier: MIT
#pragma once
// A row of letter buttons built from a word. The word input uses two: the slots of the answer,
// all closed at first, and the pool of letters to pick from, all open. The board knows nothing
// of questions: it reports the word complete when every slot holds its right letter, and a
// mistake when every slot is filled but the word is wrong.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/screens/letter_button.h"
#include "core/ui/tween_box.h"
#include "host/base/event.h"
#include "host/scene/graphics.h"

namespace vornix::screens {

class LetterBoard : public host::Component {
 public:
  // Separators: pre-filled, invisible, never focused.
  static constexpr std::u16string_view kSeparators = u" -.,";

  // Makes one letter button: an object with a LetterButton, a button and its label.
  host::Prefab buttonTemplate;
  // A button that is not hidden was clicked.
  host::Event<LetterButton*, char16_t> OnLetterClick;
  // Every slot holds its right letter; the word as it was given to SetWord.
  host::Event<const std::string&> OnWordComplete;
  // Every slot is filled but the word is wrong; the letters in the slots.
  host::Event<const std::string&> OnMistake;
  // The selection frame over the focused button; may be absent.
  host::Ref<host::Image> selection;
  std::string originalWord;
  bool isHiddenBoard = false;
  std::vector<host::Ref<LetterButton>> buttons;
  int selectorIndex = 0;
  std::unique_ptr<TweenBox> selectionTween;

  // Rebuilds the board for the word (trimmed, in capitals); an empty word keeps the board.
  void SetWord(const std::string& word, LetterState state);
  void SetWord(const std::vector<std::string>& word, LetterState state);
  // Hides the selection and destroys every child but the selection frame.
  void Clear();
  void HideSelection();
  void SetSelect(int index);
  void SetSelect(LetterButton* btn);
  // The next button that is not a separator, after the last one the first.
  void SelectNext();
  // On the focused button: gives back the pool button it remembers, then takes the letter.
  void SetFocusedButtonLetter(char16_t c, LetterButton* releaseButton);
  bool OpenLetter(char16_t c);
  void OpenFocusedLetter();
  std::optional<char16_t> GetFocusedLetter() const;
  void CheckIsWordComplete();

  LetterButton* ButtonAt(int index) const;
  int Count() const { return static_cast<int>(buttons.size()); }

  void Awake() override;
  void Update() override;

 private:
  static bool IsSeparator(char16_t c);
};

}  // namespace vornix::screens
