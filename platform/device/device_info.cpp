// SPDX-License-Identifier: MIT
#include "platform/device/device_info.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "host/base/guid.h"
#include "host/base/log.h"

namespace platform {

namespace {

// Keeps one identifier per persistent folder: the first line of the stored file is returned if it
// is well formed, otherwise a new one is generated, written over the file and returned.
constexpr const char* kFileName = "device.id";

bool IsIdentifier(const std::string& s) {
  // The casts matter because the character functions are undefined for negative char values.
  return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string DeviceUniqueIdentifier(const std::filesystem::path& persistentFolder) {
  auto path = persistentFolder / kFileName;
  std::error_code ec;
  // With the error code passed, a missing or unreadable path gives false instead of throwing.
  if (std::filesystem::is_regular_file(path, ec)) {
    std::ifstream in(path);
    std::string id;
    std::getline(in, id);
    if (IsIdentifier(id)) return id;
    host::Log::Warning("Device id in " + path.string() + " is not one; a new one is made");
  }
  std::string id = host::Guid::NewGuid().ToString();
  // IsIdentifier rejects dashes, so an id stored with them would be replaced on the next run.
  id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
  // The error is not checked here, because a missing folder makes the open below fail, and that is
  // logged.
  std::filesystem::create_directories(persistentFolder, ec);
  std::ofstream out(path, std::ios::trunc);
  out << id << "\n";
  if (!out) host::Log::Warning("Device id: cannot write " + path.string() + "; it serves this run only");
  return id;
}

}  // namespace platform
