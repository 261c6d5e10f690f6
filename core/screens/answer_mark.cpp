// SPDX-License-Identifier: MIT
#include "core/screens/answer_mark.h"

namespace vornix::screens {

// Picks the sprite before activating the object, and uses the object's own active state as the
// shown flag, so Clear leaves correct_ unchanged.
void AnswerMark::Show(bool correct) {
  correct_ = correct;
  if (auto* image = GetComponent<host::Image>()) image->sprite = correct ? tick : cross;
  Owner()->SetActive(true);
}

void AnswerMark::Clear() { Owner()->SetActive(false); }

bool AnswerMark::Shown() const { return Owner()->ActiveSelf(); }

}  // namespace vornix::screens
