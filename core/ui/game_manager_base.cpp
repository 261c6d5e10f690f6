// SPDX-License-Identifier: MIT
#include "core/ui/game_manager_base.h"

#include "core/services/dependency_service.h"
#include "core/ui/screen_navigator.h"
#include "core/ui/toast_manager.h"
#include "host/base/log.h"
#include "host/base/random.h"
#include "host/scene/input.h"
#include "host/scene/scene.h"

namespace vornix {

// Sets up the UI's central object and answers for it afterwards: Initialize builds the navigator,
// gathers the scene's screens and then notifies the waiting components. Before that there is no
// navigator, so going back and clearing the history do nothing and the current screen is null.
// Screens are kept as references that can turn empty, so lookups test each one before use.
GameManagerBase::GameManagerBase() = default;
GameManagerBase::~GameManagerBase() = default;

void GameManagerBase::RegisterAsGameManager() {
  if (DependencyService::GetInstance<GameManager>()) return;
  // The aliasing pointer shares ownership with the component but points at its GameManager base,
  // so no second, independent owner arises.
  DependencyService::RegisterLive<GameManager>(
      std::shared_ptr<GameManager>(shared_from_this(), this));
}

void GameManagerBase::Initialize() {
  navigator_ = std::make_unique<ScreenNavigator>(this);
  host::Scene* scene = Owner() ? Owner()->GetScene() : nullptr;
  if (!scene) scene = host::Scene::Active();
  screens_.clear();
  for (auto* s : scene->FindObjectsOfType<Screen>()) screens_.emplace_back(s);
  // Gathered first: a ManagerLoaded may create objects, which are not part of this broadcast.
  auto listeners = scene->FindObjectsOfType<ManagerLoadedListener>();
  // Listeners may use the navigator and the screen list from ManagerLoaded, so both are ready by
  // now. The number below is not: on a first run they still read -1.
  BroadcastManagerLoaded(listeners, this);
  randomInstanceNumber_ = host::Random::Range(1, 99999);
  isInitialized = true;
}

void GameManagerBase::GoBack() {
  if (navigator_) navigator_->GoBack();
}

void GameManagerBase::GoBackOnRegistered() {
  if (auto manager = DependencyService::GetInstance<GameManager>()) manager->GoBack();
}

void GameManagerBase::NavigatorHistoryClear() {
  if (navigator_) navigator_->HistoryClear();
}

Screen* GameManagerBase::GetScreen(std::string_view name) const {
  for (auto& ref : screens_)
    if (Screen* s = ref.get(); s && s->Name() == name) return s;
  return nullptr;
}

host::GameObject* GameManagerBase::GetCurrentScreen() const {
  Screen* active = navigator_ ? navigator_->ActiveScreen() : nullptr;
  return active ? active->Owner() : nullptr;
}

std::shared_ptr<host::IUserProfile> GameManagerBase::GetMyUserProfile() {
  host::Log::Warning("REQUIRE override this method!");
  return OfflineUserProfile();
}

std::shared_ptr<host::IUserProfile> GameManagerBase::OfflineUserProfile() const {
  // Name and id end in the same number: 42 gives "user-42" and the device id followed by 42.
  return std::make_shared<host::UserProfile>("user-" + std::to_string(randomInstanceNumber_),
                                             deviceUniqueIdentifier + std::to_string(randomInstanceNumber_),
                                             false, host::UserState::Offline);
}

ToastManager* GameManagerBase::Toasts() const { return Owner() ? Owner()->GetComponent<ToastManager>() : nullptr; }

void GameManagerBase::ExitApp() { host::Application::Quit(); }

}  // namespace vornix
