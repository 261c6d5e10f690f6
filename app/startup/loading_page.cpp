// SPDX-License-Identifier: MIT
#include "app/startup/loading_page.h"

namespace brainory {

// Shows progress until the first failure. ShowError sets failed_, which nothing here clears, so a
// step reported afterwards cannot change the page; each part is updated only if the scene supplied
// it.
void LoadingPage::ShowStep(const std::string& title, float fraction) {
  if (failed_) return;
  if (auto* t = stepText.get()) t->SetText(title);
  if (auto* p = progress.get()) p->Value(fraction);
}

void LoadingPage::ShowError(const std::string& text) {
  failed_ = true;
  if (auto* t = errorText.get()) {
    t->SetText(text);
    t->Owner()->SetActive(true);
  }
  if (auto* p = progress.get()) p->Owner()->SetActive(false);
  if (auto* t = stepText.get()) t->Owner()->SetActive(false);
  if (auto* b = busy.get()) b->SetActive(false);
}

}  // namespace brainory
