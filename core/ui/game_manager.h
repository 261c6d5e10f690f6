// SPDX-License-Identifier: MIT
#pragma once
// The loaded-notification of components and the components' view of the game manager.
#include <memory>
#include <string_view>
#include <vector>

#include "host/scene/game_object.h"
#include "host/scene/social.h"

namespace vornix {

class Screen;
class ScreenNavigator;
class ToastManager;
class GameManager;

// Implemented by components that must wait until the whole application is loaded.
class ManagerLoadedListener {
 public:
  virtual ~ManagerLoadedListener() = default;
  virtual void ManagerLoaded(GameManager* manager) = 0;
};

// Everything a component asks of the game manager, so that none needs its concrete class.
// Screens live in the scene: the list holds references that read as empty once a screen is
// destroyed. The navigator belongs to the manager and lives as long as it.
class GameManager {
 public:
  virtual ~GameManager() = default;
  virtual std::vector<host::Ref<Screen>>& Screens() = 0;
  virtual ScreenNavigator* Navigator() = 0;
  virtual std::shared_ptr<host::IUserProfile> GetMyUserProfile() = 0;

  // The first screen whose object has exactly this name, or none.
  virtual Screen* GetScreen(std::string_view name) const = 0;
  // The object of the navigator's active screen, or none.
  virtual host::GameObject* GetCurrentScreen() const = 0;
  virtual void GoBack() = 0;
  virtual void ExitApp() = 0;
  // The toast manager on the manager's object, or none.
  virtual ToastManager* Toasts() const = 0;
  // The manager as a scene component: its object carries the effects player, and a reference
  // to it reads as empty once the manager is destroyed (GameManagerRef).
  virtual host::Component* ManagerComponent() = 0;
  // 1..99,998 once initialised; -1 before.
  virtual int randomInstanceNumber() const = 0;
};

// Calls ManagerLoaded once on each listener, in the order given. An exception from one ends the
// broadcast and reaches the caller.
template <class Range>
void BroadcastManagerLoaded(const Range& listeners, GameManager* manager) {
  for (ManagerLoadedListener* listener : listeners) listener->ManagerLoaded(manager);
}

}  // namespace vornix
