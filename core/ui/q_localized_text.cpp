/*
 * Writes a localised text into its target and writes it again when the language changes. Attach
 * fills the fields and applies them at once, while the subscription to language changes is made in
 * Awake.
 */
#include "core/ui/q_localized_text.h"

#include "core/services/q_language_service.h"

#include <fmt/args.h>

namespace vornix {

QLocalizedText* QLocalizedText::Attach(host::Text* target, std::string key, std::vector<std::string> args) {
  auto* c = target->Owner()->AddComponent<QLocalizedText>();
  c->key = std::move(key);
  c->args = std::move(args);
  c->text = target;
  c->Apply();
  return c;
}

void QLocalizedText::Apply() {
  auto* t = text.get();
  if (!t) return;
  if (args.empty()) {
    t->SetText(Tr(key));
    return;
  }
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (auto& a : args) store.push_back(a);
  t->SetText(FormatText(key, QLanguageService::Text(key), store));
}

void QLocalizedText::Awake() {
  Component::Awake();
  // A change made while the object had not been active yet shows now.
  Apply();
  // The listener holds a reference instead of this, so a call after the component is destroyed
  // does nothing.
  host::Ref<QLocalizedText> self(this);
  languageChanged_ = QLanguageService::OnLanguageChanged().Listen([self] {
    if (auto* s = self.get()) s->Apply();
  });
}

}  // namespace vornix
