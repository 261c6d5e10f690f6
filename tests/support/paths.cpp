// SPDX-License-Identifier: MIT
#include "tests/support/paths.h"

namespace fixtures {

// Both folders come from macros that the build must define for this file.
std::filesystem::path SourceDir() { return BRAINORY_SOURCE_DIR; }
std::filesystem::path BuildDir() { return BRAINORY_BUILD_DIR; }

}  // namespace fixtures
