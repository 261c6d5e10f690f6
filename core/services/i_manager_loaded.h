#pragma once
// The loaded-notification of components and the components' view of the game manager.
#include <memory>
#include <vector>

#include "host/scene/object.h"
#include "host/scene/social.h"

namespace vornix {

class QScreen;
class QNavigator;
class IGameManager;

// Implemented by components that must wait until the whole application is loaded.
class IManagerLoaded {
 public:
  virtual ~IManagerLoaded() = default;
  virtual void ManagerLoaded(IGameManager* manager) = 0;
};

// Screens live in the scene: the list holds references that read as empty once a screen is
// destroyed. The navigator belongs to the manager and lives as long as it.
class IGameManager {
 public:
  virtual ~IGameManager() = default;
  virtual std::vector<host::Ref<QScreen>>& Screens() = 0;
  virtual QNavigator* Navigator() = 0;
  virtual std::shared_ptr<host::IUserProfile> GetMyUserProfile() = 0;
};

// Calls ManagerLoaded once on each of the given objects that implements IManagerLoaded, in the
// order given. An exception from one implementation ends the broadcast and reaches the caller.
template <class Range>
void BroadcastManagerLoaded(const Range& components, IGameManager* manager) {
  for (auto* component : components) {
    if (auto* listener = dynamic_cast<IManagerLoaded*>(component)) listener->ManagerLoaded(manager);
  }
}

}  // namespace vornix
