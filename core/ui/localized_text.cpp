// SPDX-License-Identifier: MIT
#include "core/ui/localized_text.h"

#include "core/services/language.h"

#include <fmt/args.h>

namespace vornix {

// Keeps a text in step with its key: Attach fills in the fields and then applies them, and Awake
// applies them again and subscribes to language changes, each of which reruns Apply.
LocalizedText* LocalizedText::Attach(host::Text* target, std::string key, std::vector<std::string> args) {
  auto* c = target->Owner()->AddComponent<LocalizedText>();
  c->key = std::move(key);
  c->args = std::move(args);
  c->text = target;
  c->Apply();
  return c;
}

void LocalizedText::Apply() {
  auto* t = text.get();
  if (!t) return;
  if (args.empty()) {
    t->SetText(Tr(key));
    return;
  }
  // With args "Ann" and "3", a text "{0}: {1}" becomes "Ann: 3".
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (auto& a : args) store.push_back(a);
  t->SetText(FormatText(key, Texts::Current().Text(key), store));
}

void LocalizedText::Awake() {
  Component::Awake();
  // A change made while the object had not been active yet shows now.
  Apply();
  host::Ref<LocalizedText> self(this);
  // The listener holds a reference, not a bare pointer, so a call after destruction does nothing.
  languageChanged_ = Texts::OnChanged().Listen([self] {
    if (auto* s = self.get()) s->Apply();
  });
}

}  // namespace vornix
