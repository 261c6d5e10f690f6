// SPDX-License-Identifier: MIT
#include "core/ui/debug_toast.h"

#include "core/ui/game_manager_base.h"
#include "core/ui/toast.h"
#include "core/ui/toast_manager.h"

namespace vornix {

// One sink for the whole program, created on first use; the returned reference lets a console
// replace it.
std::function<void(std::string_view)>& DebugToast::onLog() {
  static std::function<void(std::string_view)> sink;
  return sink;
}

void DebugToast::Log(std::string_view text) {
  if (auto& sink = onLog()) sink(text);
}

void LogConsole::ManagerLoaded(GameManager* manager) {
  if (auto* toasts = manager ? manager->Toasts() : nullptr)
    Subscribe(toasts->OnShowToast, [this](Toast* item) {
      if (item) Log(item->Text);
    });
  // The sink can be called at any later time, so it holds a checked reference and not a bare
  // pointer to the console.
  host::Ref<LogConsole> self(this);
  DebugToast::onLog() = [self](std::string_view text) {
    if (auto* me = self.get()) me->Log(text);
  };
  installed_ = true;
}

void LogConsole::Log(std::string_view text) {
  if (auto* t = consoleText.get()) t->SetText(t->text + "\n" + std::string(text));
}

void LogConsole::OnDestroy() {
  // A console that never installed itself leaves the sink alone, since it may belong to another.
  if (installed_) DebugToast::onLog() = nullptr;
  Component::OnDestroy();
}

}  // namespace vornix
