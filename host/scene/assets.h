// SPDX-License-Identifier: MIT
#pragma once
// The shipped assets folder (fonts, sounds, pictures, packs). Its root is a setting: a
// --assets=DIR argument handed to SetRoot, else ShippedDataFolder() (host/base/data_folder.h):
// BRAINORY_ASSETS_ROOT, the installed data folder or the build tree's assets folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Assets {
 public:
  static const std::filesystem::path& Root();
  static void SetRoot(std::filesystem::path root);
  // A path inside the root; nullopt (logged) for paths that climb out of it or are absolute.
  static std::optional<std::filesystem::path> Resolve(std::string_view relative);
  // The file's bytes; nullopt (logged as a warning) when it is missing or unreadable.
  static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view relative);
};

}  // namespace host
