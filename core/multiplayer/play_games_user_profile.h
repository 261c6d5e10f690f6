#pragma once
// The local or a remote player's profile as the game shows it.
#include <memory>
#include <string>

namespace host {
struct Sprite;
}

namespace vornix::multiplayer {

// The platform's user states, in its order.
enum class UserState { Online = 0, OnlineAndAway = 1, OnlineAndBusy = 2, Offline = 3, Playing = 4 };

struct PlayGamesUserProfile {
  std::string userName;
  std::string id;
  bool isFriend = false;
  UserState state = UserState::Offline;
  std::shared_ptr<host::Sprite> image;  // none: the default picture
};

}  // namespace vornix::multiplayer
