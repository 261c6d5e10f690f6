// SPDX-License-Identifier: MIT
#pragma once
// Where a program finds the shipped data (packs, fonts, sounds, settings), resolved at run time
// from the program's own place, so that one binary works installed and in its build tree:
//   1. BRAINORY_ASSETS_ROOT, when set;
//   2. installed: the data folder at its place relative to the program's folder
//      (<prefix>/bin/brainory -> <prefix>/share/brainory);
//   3. in a build tree: the assets folder of the nearest folder above the program that holds
//      CMakeCache.txt (build/app/brainory -> build/assets);
//   4. "assets" under the current folder.
#include <filesystem>
#include <string_view>

namespace host {

// The folder of the running executable; empty when the system does not say.
std::filesystem::path ProgramFolder();

// Steps 2 to 4 for a given program folder and installed relative path ("../share/brainory").
std::filesystem::path FindShippedData(const std::filesystem::path& programFolder, std::string_view installedRelative);

// All four steps for this program, worked out once.
const std::filesystem::path& ShippedDataFolder();

}  // namespace host
