/*
 * Builds a toast under the current screen, plays its show and hide animations and destroys it,
 * using two chained timers. Show instantiates the template and hands over to Begin, which arms the
 * first timer. That timer calls the item's ToastTimeout, which plays "hide" and arms the second.
 * Both callbacks hold a Ref to their target and do nothing once it yields null.
 */
#include "core/ui/q_toastr_manager.h"

#include <cmath>

#include "core/services/dependency_service.h"
#include "core/ui/extension_methods.h"
#include "core/ui/q_game_manager.h"
#include "core/ui/q_toastr_item.h"
#include "host/base/log.h"

namespace vornix {

void QToastrManager::Start() {
  Component::Start();
  manager = DependencyService::GetInstance<IGameManager>().get();
}

QToastrItem* QToastrManager::Show(const std::string& text, float timeoutSecond) {
  auto* m = manager.get();
  if (!m) return nullptr;
  host::GameObject* screen = m->GetCurrentScreen();
  if (!screen) {
    host::Log::Warning("QToastrManager: no active screen to show the toast \"" + text + "\" over");
    return nullptr;
  }
  host::GameObject* toast = host::Instantiate(toastTemplate, screen);
  if (!toastTemplate.build) host::Log::Warning("QToastrManager: the toast template is not set");
  toast->Transform().localPosition = {0, 0, 0};
  auto* item = toast->GetComponent<QToastrItem>();
  if (!item) item = toast->AddComponent<QToastrItem>();
  // Must be set before Begin, which picks the host of its timer through TimerOwner; with no owner
  // the timer would run on the toast itself.
  item->owner_ = this;
  item->Begin(text, timeoutSecond);
  OnShowToastr(item);
  return item;
}

void QToastrManager::ToastTimeout(QToastrItem* toastr) {
  if (toastr) toastr->ToastTimeout();
}

void QToastrManager::DestroyToastr(QToastrItem* toastr) {
  if (toastr && toastr->Owner()) host::Destroy(toastr->Owner());
}

host::Component* QToastrItem::TimerOwner() {
  if (auto* m = owner_.get(); m && m->Owner() && m->Owner()->ActiveInHierarchy()) return m;
  return this;
}

void QToastrItem::Begin(std::string text, float timeoutSecond) {
  Text = std::move(text);
  if (auto* label = Owner()->GetComponentInChildren<host::Text>()) label->SetText(Text);
  ExtensionMethods::Ani(Owner(), "show");
  // NaN and the infinities become the default 1.5 s; zero and negative values go to Invoke
  // unchanged.
  if (!std::isfinite(timeoutSecond)) timeoutSecond = QToastrManager::defaultTimeout;
  host::Ref<QToastrItem> self(this);
  TimerOwner()->Invoke(
      [self] {
        if (auto* item = self.get()) item->ToastTimeout();
      },
      timeoutSecond);
}

void QToastrItem::ToastTimeout() {
  // A direct call and the timer can both arrive; the flag lets only the first play "hide" and
  // schedule the destroy.
  if (hiding_) return;
  hiding_ = true;
  ExtensionMethods::Ani(Owner(), "hide");
  host::Ref<host::GameObject> toast(Owner());
  TimerOwner()->Invoke(
      [toast] {
        if (auto* o = toast.get()) host::Destroy(o);
      },
      0.5);
}

}  // namespace vornix
