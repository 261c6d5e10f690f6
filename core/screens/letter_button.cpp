// SPDX-License-Identifier: MIT
#include "core/screens/letter_button.h"

#include "core/screens/letter_board.h"
#include "host/base/text.h"

namespace vornix::screens {

// Keeps a letter button's state and look in step: SetLetter and ReleaseSourceButton both change
// state through State. SetLetter stores the value before asking the board to test the word, since
// that test reads it.
void LetterButton::State(LetterState state) {
  if (!btn) btn = GetComponent<host::Button>();
  host::Graphic* face = btn ? btn->TargetGraphic() : GetComponent<host::Image>();
  if (face) {
    // Saved before the first recolouring; taken after hiding, it would be transparent for good.
    if (!visibleColor_) visibleColor_ = face->color;
    face->color = state == LetterState::Hidden ? host::Color{0, 0, 0, 0} : *visibleColor_;
  }
  state_ = state;
  if (auto* text = Owner()->GetComponentInChildren<host::Text>(true)) text->SetEnabled(state == LetterState::Open);
}

void LetterButton::SetLetter(char16_t c, LetterButton* releaseButton) {
  State(LetterState::Open);
  if (auto* text = label.get()) text->SetText(host::text::ToUtf8(c));
  value = c;
  if (releaseButton) sourceButton = releaseButton;
  if (auto* b = board.get()) b->CheckIsWordComplete();
}

void LetterButton::ReleaseSourceButton() {
  if (auto* pool = sourceButton.get()) pool->State(LetterState::Open);
}

}  // namespace vornix::screens
