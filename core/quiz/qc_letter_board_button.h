#pragma once
// One letter button of a letter board: a slot of the answer or a letter of the pool.
#include <optional>

#include "core/quiz/e_letter_board_btn_state.h"
#include "host/scene/controls.h"

namespace vornix::quiz {

class QC_LetterBoard;

class QC_LetterBoardButton : public host::Component {
 public:
  // The clickable element; the button on the same object when not set.
  host::Ref<host::Button> btn;
  // The character of the board's word at this position, in capitals.
  char16_t originalLetter = 0;
  // The letter the slot holds; empty when none.
  std::optional<char16_t> value;
  host::Ref<host::Text> label;
  host::Ref<QC_LetterBoard> board;
  // For a slot: the pool button that supplied its letter.
  host::Ref<QC_LetterBoardButton> forRealeseButton;

  bool isOpen() const { return state_ == ELetterBoard_btnState::Open; }
  ELetterBoard_btnState State() const { return state_; }
  // Sets the state together with the look: the template's colour (transparent when Hidden), the
  // letter shown only when Open.
  void State(ELetterBoard_btnState state);

  // Open, showing c; remembers the pool button when one is given, then the board tests its word.
  void SetLetter(char16_t c, QC_LetterBoardButton* forRealeseButton);
  // The remembered pool button becomes open again; the reference stays.
  void ReleaseDiscoveredButton();

 private:
  ELetterBoard_btnState state_ = ELetterBoard_btnState::Open;
  // The colour the template gave the button's image, kept at the first state set.
  std::optional<host::Color> visibleColor_;
};

}  // namespace vornix::quiz
