// SPDX-License-Identifier: MIT
#pragma once
// The device's own player for the game's own social platform: always signed in.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/scene/social.h"

namespace vornix::multiplayer {

class DeviceLocalUser : public host::ILocalUser {
 public:
  DeviceLocalUser(int randomInstanceNumber, std::string deviceUniqueIdentifier);

  bool authenticated() const override { return true; }
  bool underage() const override { return false; }
  // The device's identifier followed by the instance number in decimal.
  std::string userName() const override;
  // A new GUID on first use, the same text afterwards.
  std::string id() const override;
  bool isFriend() const override { return false; }
  host::UserState state() const override { return host::UserState::Online; }
  std::shared_ptr<host::Sprite> image() override { return nullptr; }
  std::vector<std::shared_ptr<host::IUserProfile>> friends() const override { return {}; }

  void Authenticate(std::function<void(bool)> callback) override;
  void Authenticate(std::function<void(bool, std::string)> callback) override;
  void LoadFriends(std::function<void(bool)> callback) override;

 private:
  int randomInstanceNumber;
  std::string deviceUniqueIdentifier;
  mutable std::optional<std::string> mId;
};

}  // namespace vornix::multiplayer
