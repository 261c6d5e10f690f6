// SPDX-License-Identifier: MIT
#pragma once
// One letter button of a letter board: a slot of the answer or a letter of the pool.
#include <optional>

#include "core/screens/letter_state.h"
#include "host/scene/controls.h"

namespace vornix::screens {

class LetterBoard;

class LetterButton : public host::Component {
 public:
  // The clickable element; the button on the same object when not set.
  host::Ref<host::Button> btn;
  // The character of the board's word at this position, in capitals.
  char16_t originalLetter = 0;
  // The letter the slot holds; empty when none.
  std::optional<char16_t> value;
  host::Ref<host::Text> label;
  host::Ref<LetterBoard> board;
  // For a slot: the pool button that supplied its letter.
  host::Ref<LetterButton> sourceButton;

  bool isOpen() const { return state_ == LetterState::Open; }
  LetterState State() const { return state_; }
  // Sets the state together with the look: the template's colour (transparent when Hidden), the
  // letter shown only when Open.
  void State(LetterState state);

  // Open, showing c; remembers the pool button when one is given, then the board tests its word.
  void SetLetter(char16_t c, LetterButton* sourceButton);
  // The remembered pool button becomes open again; the reference stays.
  void ReleaseSourceButton();

 private:
  LetterState state_ = LetterState::Open;
  // The colour the template gave the button's image, kept at the first state set.
  std::optional<host::Color> visibleColor_;
};

}  // namespace vornix::screens
