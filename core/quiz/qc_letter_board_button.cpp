/*
 * Sets a button's state and look together, and lets a slot take a letter, remember the pool button
 * it came from and later reopen it.
 */
#include "core/quiz/qc_letter_board_button.h"

#include "core/quiz/qc_letter_board.h"
#include "host/base/text.h"

namespace vornix::quiz {

void QC_LetterBoardButton::State(ELetterBoard_btnState state) {
  if (!btn) btn = GetComponent<host::Button>();
  host::Graphic* face = btn ? btn->TargetGraphic() : GetComponent<host::Image>();
  if (face) {
    // Read before the colour is first changed; a later read could find the transparent one, and
    // the button would stay invisible.
    if (!visibleColor_) visibleColor_ = face->color;
    face->color = state == ELetterBoard_btnState::Hidden ? host::Color{0, 0, 0, 0} : *visibleColor_;
  }
  state_ = state;
  if (auto* text = Owner()->GetComponentInChildren<host::Text>(true)) text->SetEnabled(state == ELetterBoard_btnState::Open);
}

void QC_LetterBoardButton::SetLetter(char16_t c, QC_LetterBoardButton* releaseButton) {
  State(ELetterBoard_btnState::Open);
  if (auto* text = label.get()) text->SetText(host::text::ToUtf8(c));
  value = c;
  if (releaseButton) forRealeseButton = releaseButton;
  // Last, so that the board tests its word with c already in place.
  if (auto* b = board.get()) b->CheckIsWordComplete();
}

void QC_LetterBoardButton::ReleaseDiscoveredButton() {
  if (auto* pool = forRealeseButton.get()) pool->State(ELetterBoard_btnState::Open);
}

}  // namespace vornix::quiz
