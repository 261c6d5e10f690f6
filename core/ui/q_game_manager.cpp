/*
 * Sets up the state the other UI classes share: a navigator, the list of screens and an instance
 * number. Initialize builds the first two before it broadcasts ManagerLoaded, so components can
 * look up screens and navigate from within that call. Navigation requests are passed on to the
 * navigator and do nothing until it exists.
 */
#include "core/ui/q_game_manager.h"

#include "core/services/dependency_service.h"
#include "core/ui/q_navigator.h"
#include "host/base/log.h"
#include "host/base/random.h"
#include "host/scene/input.h"
#include "host/scene/scene.h"

namespace vornix {

QGameManager::QGameManager() = default;
QGameManager::~QGameManager() = default;

void QGameManager::RegisterAsGameManager() {
  if (DependencyService::GetInstance<IGameManager>()) return;
  // The aliasing constructor points at the IGameManager base while sharing ownership with the
  // component itself; shared_from_this requires that a shared_ptr already owns this object.
  DependencyService::RegisterLive<IGameManager>(
      std::shared_ptr<IGameManager>(shared_from_this(), static_cast<IGameManager*>(this)));
}

void QGameManager::Initialize() {
  navigator_ = std::make_unique<QNavigator>(this);
  host::Scene* scene = Owner() ? Owner()->GetScene() : nullptr;
  if (!scene) scene = host::Scene::Active();
  screens_.clear();
  for (auto* s : scene->FindObjectsOfType<QScreen>()) screens_.emplace_back(s);
  // Gathered first: a ManagerLoaded may create objects, which are not part of this broadcast.
  auto components = scene->FindObjectsOfType<host::Component>();
  BroadcastManagerLoaded(components, this);
  // Drawn after the broadcast: on the first run a ManagerLoaded still reads -1 here and
  // isInitialized as false.
  _randomInstanceNumber = host::Random::Range(1, 99999);
  isInitialized = true;
}

void QGameManager::GoBack() {
  if (navigator_) navigator_->GoBack();
}

void QGameManager::StaticGoBack() {
  auto manager = DependencyService::GetInstance<IGameManager>();
  // The cast gives null for an empty registration and for another IGameManager implementation;
  // both are ignored.
  if (auto* m = dynamic_cast<QGameManager*>(manager.get())) m->GoBack();
}

void QGameManager::NavigatorHistoryClear() {
  if (navigator_) navigator_->HistoryClear();
}

QScreen* QGameManager::GetScreen(std::string_view name) const {
  // An entry whose screen was destroyed reads as null and is passed over.
  for (auto& ref : screens_)
    if (QScreen* s = ref.get(); s && s->Name() == name) return s;
  return nullptr;
}

host::GameObject* QGameManager::GetCurrentScreen() const {
  QScreen* active = navigator_ ? navigator_->ActiveScreen() : nullptr;
  return active ? active->Owner() : nullptr;
}

std::shared_ptr<host::IUserProfile> QGameManager::GetMyUserProfile() {
  host::Log::Warning("REQUIRE override this method!");
  return OfflineUserProfile();
}

std::shared_ptr<host::IUserProfile> QGameManager::OfflineUserProfile() const {
  return std::make_shared<host::UserProfile>("user-" + std::to_string(_randomInstanceNumber),
                                             deviceUniqueIdentifier + std::to_string(_randomInstanceNumber),
                                             false, host::UserState::Offline);
}

void QGameManager::ExitApp() { host::Application::Quit(); }

}  // namespace vornix
