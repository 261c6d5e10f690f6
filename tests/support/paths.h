#pragma once
// The source and build folders of the tree the tests were built from.
#include <filesystem>

namespace fixtures {

inline std::filesystem::path SourceDir() { return BRAINORY_SOURCE_DIR; }
inline std::filesystem::path BuildDir() { return BRAINORY_BUILD_DIR; }
// The shipped assets folder of the build: compiled packs, settings, fonts, sounds.
inline std::filesystem::path AssetsDir() { return BuildDir() / "assets"; }

}  // namespace fixtures
