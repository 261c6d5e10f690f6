#pragma once
// The loaded-notification of components and the components' view of the game manager.
#include <memory>
#include <vector>

namespace vornix {

class QScreen;
class QNavigator;
class IGameManager;
struct PlayGamesUserProfile;

// Implemented by components that must wait until the whole application is loaded.
class IManagerLoaded {
 public:
  virtual ~IManagerLoaded() = default;
  virtual void ManagerLoaded(IGameManager* manager) = 0;
};

class IGameManager {
 public:
  virtual ~IGameManager() = default;
  virtual std::vector<QScreen*>& Screens() = 0;
  virtual QNavigator* Navigator() = 0;
  virtual std::shared_ptr<PlayGamesUserProfile> GetMyUserProfile() = 0;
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
