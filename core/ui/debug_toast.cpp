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
  auto* gm = dynamic_cast<QGameManager*>(manager);
  host::Ref<TestOnToast> self(this);
  if (gm && gm->Owner())
    if (auto* toasts = gm->Owner()->GetComponent<QToastrManager>())
      toasts->OnShowToastr += [self](QToastrItem* item) {
        if (auto* me = self.get(); me && item) me->Log(item->Text);
      };
  DebugToast::onLog() = [self](std::string_view text) {
    if (auto* me = self.get()) me->Log(text);
  };
  installed_ = true;
}

void TestOnToast::Log(std::string_view text) {
  if (auto* t = consoleText.get()) t->SetText(t->text + "\n" + std::string(text));
}

void TestOnToast::OnDestroy() {
  if (installed_) DebugToast::onLog() = nullptr;
  Component::OnDestroy();
}

}  // namespace vornix
