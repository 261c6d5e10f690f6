// SPDX-License-Identifier: MIT
#pragma once
// The source and build folders of the tree the tests were built from. They are compiled into one
// small file only, so that the other test files compile the same in every clone and ccache can
// share them.
#include <filesystem>

namespace fixtures {

std::filesystem::path SourceDir();
std::filesystem::path BuildDir();
// The shipped assets folder of the build: compiled packs, settings, fonts, sounds.
inline std::filesystem::path AssetsDir() { return BuildDir() / "assets"; }

}  // namespace fixtures
