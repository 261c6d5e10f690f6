/*
 * Mirrors log text and shown toasts into an on-screen text through one process-wide function slot,
 * which holds a single console, the last one to install itself.
 */
#include "core/ui/debug_toast.h"

#include "core/ui/q_game_manager.h"
#include "core/ui/q_toastr_item.h"
#include "core/ui/q_toastr_manager.h"

namespace vornix {

std::function<void(std::string_view)>& DebugToast::onLog() {
  static std::function<void(std::string_view)> sink;
  return sink;
}

void DebugToast::Log(std::string_view text) {
  if (auto& sink = onLog()) sink(text);
}

void TestOnToast::ManagerLoaded(IGameManager* manager) {
  if (auto* toasts = manager ? manager->Toastr() : nullptr)
    Subscribe(toasts->OnShowToastr, [this](QToastrItem* item) {
      if (item) Log(item->Text);
    });
  // The sink may outlive this component, so it holds a Ref and tests it instead of capturing
  // `this`.
  host::Ref<TestOnToast> self(this);
  DebugToast::onLog() = [self](std::string_view text) {
    if (auto* me = self.get()) me->Log(text);
  };
  installed_ = true;
}

void TestOnToast::Log(std::string_view text) {
  if (auto* t = consoleText.get()) t->SetText(t->text + "\n" + std::string(text));
}

void TestOnToast::OnDestroy() {
  // A console that never received its manager leaves the slot alone.
  if (installed_) DebugToast::onLog() = nullptr;
  Component::OnDestroy();
}

}  // namespace vornix
