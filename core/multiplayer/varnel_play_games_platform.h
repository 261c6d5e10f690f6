// SPDX-License-Identifier: MIT
#pragma once
// The game's own minimal social platform: a local user that is always signed in, for the race's
// sign-in test. Everything else is the real platform's job and raises std::logic_error.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/multiplayer/device_local_user.h"
#include "host/scene/social.h"

namespace vornix::multiplayer {

class VarnelPlayGamesPlatform : public host::ISocialPlatform {
 public:
  static const std::shared_ptr<VarnelPlayGamesPlatform>& Instance();

  // Who the local user is: the game manager's instance number and the device's identifier. The
  // start-up hands it over; it is asked once, when the local user is first used.
  using Identity = std::function<std::pair<int, std::string>()>;
  Identity identity;

  // Made on first use from the identity; without one, instance -1 on no device.
  host::ILocalUser& localUser() override;

  void Authenticate(host::ILocalUser& user, std::function<void(bool)> callback) override;
  void Authenticate(host::ILocalUser& user, std::function<void(bool, std::string)> callback) override;
  void LoadFriends(host::ILocalUser& user, std::function<void(bool)> callback) override;
  void LoadUsers(const std::vector<std::string>& userIds,
                 std::function<void(std::vector<std::shared_ptr<host::IUserProfile>>)> callback) override;
  void ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> callback) override;
  void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI() override;

 private:
  std::unique_ptr<DeviceLocalUser> mLocalUser;
};

}  // namespace vornix::multiplayer
