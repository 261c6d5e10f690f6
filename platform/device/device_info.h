// SPDX-License-Identifier: MIT
#pragma once
// What the desktop tells about the device the game runs on.
#include <filesystem>
#include <string>

namespace platform {

// A stable identifier of this installation: 32 lower-case hex digits kept in "device.id" under
// the given folder, made on first use. When the file cannot be written the identifier still
// serves this run (logged), and the next run makes another.
std::string DeviceUniqueIdentifier(const std::filesystem::path& persistentFolder);

}  // namespace platform
