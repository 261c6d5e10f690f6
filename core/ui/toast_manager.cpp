// SPDX-License-Identifier: MIT
#include "core/ui/toast_manager.h"

#include <cmath>

#include "core/services/dependency_service.h"
#include "core/ui/game_manager_base.h"
#include "core/ui/scene_helpers.h"
#include "core/ui/toast.h"
#include "host/base/log.h"

namespace vornix {

// Creates toasts over the current screen and runs each through its life: Show instantiates the
// template, Begin sets the text and starts the timer, and ToastTimeout plays the hide animation
// and schedules the destruction. Start must have found the game manager first, otherwise Show
// returns null.
void ToastManager::Start() {
  Component::Start();
  manager = DependencyService::GetInstance<GameManager>().get();
}

Toast* ToastManager::Show(const std::string& text, float timeoutSecond) {
  auto* m = manager.get();
  if (!m) return nullptr;
  host::GameObject* screen = m->GetCurrentScreen();
  if (!screen) {
    host::Log::Warning("ToastManager: no active screen to show the toast \"" + text + "\" over");
    return nullptr;
  }
  host::GameObject* toast = host::Instantiate(toastTemplate, screen);
  if (!toastTemplate.build) host::Log::Warning("ToastManager: the toast template is not set");
  toast->Transform().localPosition = {0, 0, 0};
  auto* item = toast->GetComponent<Toast>();
  if (!item) item = toast->AddComponent<Toast>();
  // Set before Begin, which already asks TimerOwner where to run the timeout.
  item->owner_ = this;
  item->Begin(text, timeoutSecond);
  OnShowToast(item);
  return item;
}

void ToastManager::ToastTimeout(Toast* toastr) {
  if (toastr) toastr->ToastTimeout();
}

void ToastManager::DestroyToast(Toast* toastr) {
  if (toastr && toastr->Owner()) host::Destroy(toastr->Owner());
}

host::Component* Toast::TimerOwner() {
  if (auto* m = owner_.get(); m && m->Owner() && m->Owner()->ActiveInHierarchy()) return m;
  return this;
}

void Toast::Begin(std::string text, float timeoutSecond) {
  Text = std::move(text);
  if (auto* label = Owner()->GetComponentInChildren<host::Text>()) label->SetText(Text);
  SceneHelpers::Ani(Owner(), "show");
  // Infinity and not-a-number become 1.5 s; zero and negative values pass through unchanged.
  if (!std::isfinite(timeoutSecond)) timeoutSecond = ToastManager::defaultTimeout;
  host::Ref<Toast> self(this);
  TimerOwner()->Invoke(
      [self] {
        if (auto* item = self.get()) item->ToastTimeout();
      },
      timeoutSecond);
}

void Toast::ToastTimeout() {
  // A toast hidden early still has its Begin timer pending; this stops that later call from
  // replaying "hide" and scheduling a second destruction.
  if (hiding_) return;
  hiding_ = true;
  SceneHelpers::Ani(Owner(), "hide");
  // Held by reference because DestroyToast may remove the object within the 0.5 s.
  host::Ref<host::GameObject> toast(Owner());
  TimerOwner()->Invoke(
      [toast] {
        if (auto* o = toast.get()) host::Destroy(o);
      },
      0.5);
}

}  // namespace vornix
