// SPDX-License-Identifier: MIT
#include "core/multiplayer/varnel_play_games_platform.h"

#include <stdexcept>

namespace vornix::multiplayer {

namespace {

// Provides one shared platform object whose only working service is the local user; the other
// social calls end here with an exception that names the call. The user is built lazily from the
// identity function, so that function has to be set before the first request for the user.
[[noreturn]] void NotImplemented(const char* what) {
  throw std::logic_error(std::string("VarnelPlayGamesPlatform > ") + what + ": not implemented");
}

}  // namespace

const std::shared_ptr<VarnelPlayGamesPlatform>& VarnelPlayGamesPlatform::Instance() {
  // Built on the first call; the language guarantees that a static local is initialized once even
  // when threads race here.
  static auto instance = std::make_shared<VarnelPlayGamesPlatform>();
  return instance;
}

host::ILocalUser& VarnelPlayGamesPlatform::localUser() {
  // The user is kept after the first call, so an identity assigned later has no effect. Without
  // one, the pair {-1, ""} is used.
  if (!mLocalUser) {
    auto [number, device] = identity ? identity() : std::pair<int, std::string>{-1, {}};
    mLocalUser = std::make_unique<DeviceLocalUser>(number, std::move(device));
  }
  return *mLocalUser;
}

// Like the other unsupported calls below, this throws at once and never runs its callback.
void VarnelPlayGamesPlatform::Authenticate(host::ILocalUser&, std::function<void(bool)>) { NotImplemented("Authenticate"); }
void VarnelPlayGamesPlatform::Authenticate(host::ILocalUser&, std::function<void(bool, std::string)>) {
  NotImplemented("Authenticate");
}
void VarnelPlayGamesPlatform::LoadFriends(host::ILocalUser&, std::function<void(bool)>) { NotImplemented("LoadFriends"); }
void VarnelPlayGamesPlatform::LoadUsers(const std::vector<std::string>&,
                                        std::function<void(std::vector<std::shared_ptr<host::IUserProfile>>)>) {
  NotImplemented("LoadUsers");
}
void VarnelPlayGamesPlatform::ReportScore(std::int64_t, const std::string&, std::function<void(bool)>) {
  NotImplemented("ReportScore");
}
void VarnelPlayGamesPlatform::ReportProgress(const std::string&, double, std::function<void(bool)>) {
  NotImplemented("ReportProgress");
}
void VarnelPlayGamesPlatform::ShowAchievementsUI() { NotImplemented("ShowAchievementsUI"); }
void VarnelPlayGamesPlatform::ShowLeaderboardUI() { NotImplemented("ShowLeaderboardUI"); }

}  // namespace vornix::multiplayer
