#include "core/ui/q_localized_text.h"

#include "core/services/q_language_service.h"

namespace vornix {

QLocalizedText* QLocalizedText::Attach(host::Text* target, std::string key) {
  auto* c = target->Owner()->AddComponent<QLocalizedText>();
  c->key = std::move(key);
  c->text = target;
  c->Apply();
  return c;
}

void QLocalizedText::Apply() {
  if (auto* t = text.get()) t->SetText(Tr(key));
}

void QLocalizedText::Awake() {
  Component::Awake();
  // A change made while the object had not been active yet shows now.
  Apply();
  host::Ref<QLocalizedText> self(this);
  languageChanged_ = QLanguageService::OnLanguageChanged().Listen([self] {
    if (auto* s = self.get()) s->Apply();
  });
}

}  // namespace vornix
