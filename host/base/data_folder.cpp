// SPDX-License-Identifier: MIT
#include "host/base/data_folder.h"

#include <cstdlib>
#include <system_error>

// The build sets it from the install layout; a build without it finds only build trees.
#ifndef BRAINORY_DATA_FROM_PROGRAM
#define BRAINORY_DATA_FROM_PROGRAM ""
#endif

namespace host {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
  std::error_code ec;
  // The error_code overload reports failure without throwing; the empty result then sends
  // FindShippedData straight to its last step.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
}

fs::path FindShippedData(const fs::path& programFolder, std::string_view installedRelative) {
  std::error_code ec;
  if (!programFolder.empty()) {
    if (!installedRelative.empty()) {
      // Resolves ".." in the text alone: /usr/bin with ../share/brainory gives
      // /usr/share/brainory.
      fs::path installed = (programFolder / fs::path(installedRelative)).lexically_normal();
      if (fs::is_directory(installed, ec)) return installed;
    }
    // The root is its own parent, which is what ends the climb.
    for (fs::path dir = programFolder;; dir = dir.parent_path()) {
      if (fs::is_regular_file(dir / "CMakeCache.txt", ec)) return dir / "assets";
      if (dir == dir.parent_path()) break;
    }
  }
  return "assets";
}

const fs::path& ShippedDataFolder() {
  // Initialised on the first call, so later changes to the environment have no effect. An empty
  // variable counts as unset.
  static const fs::path folder = [] {
    if (const char* env = std::getenv("BRAINORY_ASSETS_ROOT"); env && *env) return fs::path(env);
    return FindShippedData(ProgramFolder(), BRAINORY_DATA_FROM_PROGRAM);
  }();
  return folder;
}

}  // namespace host
