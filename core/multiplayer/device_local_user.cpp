// SPDX-License-Identifier: MIT
#include "core/multiplayer/device_local_user.h"

#include "host/base/guid.h"

namespace vornix::multiplayer {

// Stands in for a signed-in player without contacting any service: the sign-in and friends calls
// report success before they return. The name comes from the two constructor values, while the id
// is made on demand and lasts as long as the object.
DeviceLocalUser::DeviceLocalUser(int randomInstanceNumber, std::string deviceUniqueIdentifier)
    : randomInstanceNumber(randomInstanceNumber), deviceUniqueIdentifier(std::move(deviceUniqueIdentifier)) {}

std::string DeviceLocalUser::userName() const { return deviceUniqueIdentifier + std::to_string(randomInstanceNumber); }

std::string DeviceLocalUser::id() const {
  // Objects built from the same two values share a userName but get different ids.
  if (!mId) mId = host::Guid::NewGuid().ToString();
  return *mId;
}

void DeviceLocalUser::Authenticate(std::function<void(bool)> callback) {
  if (callback) callback(true);
}

void DeviceLocalUser::Authenticate(std::function<void(bool, std::string)> callback) {
  if (callback) callback(true, id());
}

void DeviceLocalUser::LoadFriends(std::function<void(bool)> callback) {
  if (callback) callback(true);
}

}  // namespace vornix::multiplayer
