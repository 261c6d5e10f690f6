// SPDX-License-Identifier: MIT
#include "host/base/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// One row of the table: the files to create, the place the program is said to run from, and the
// folder the search must return. All paths are relative to the scratch folder.
struct Layout {
  const char* what;
  std::vector<std::string> files;  // made under the scratch folder
  std::string program;             // the program's folder
  std::string expected;            // "" for the fallback "assets"
};

TEST(DataFolder, FoundFromTheProgramsPlace) {
  // The rows fix the order of the search: shipped data at the relative path wins, then the nearest
  // folder upwards with a CMakeCache.txt, then plain "assets". From usr/bin, "../share/brainory"
  // leads to usr/share/brainory.
  const std::vector<Layout> layouts = {
      {"installed", {"usr/share/brainory/settings.json"}, "usr/bin", "usr/share/brainory"},
      {"a build tree", {"build/CMakeCache.txt", "build/assets/settings.json"}, "build/servers/relay", "build/assets"},
      {"a build tree before its assets are built", {"build/CMakeCache.txt"}, "build/app", "build/assets"},
      {"installed inside a build tree",
       {"build/CMakeCache.txt", "build/stage/share/brainory/z1.compiled"}, "build/stage/bin", "build/stage/share/brainory"},
      {"the nearest build tree", {"CMakeCache.txt", "sub/build/CMakeCache.txt"}, "sub/build/tests", "sub/build/assets"},
      {"neither", {"usr/share/other/settings.json"}, "usr/bin", ""},
  };
  for (const auto& l : layouts) {
    // A new folder for each row keeps one row's files from being found by the next.
    fixtures::TempFolder scratch;
    for (auto& f : l.files) fixtures::WriteText(scratch / f, "{}");
    fs::create_directories(scratch / l.program);
    // The fallback is a relative path, so it is not joined to the scratch folder.
    fs::path expected = l.expected.empty() ? fs::path("assets") : scratch / l.expected;
    EXPECT_EQ(host::FindShippedData(scratch / l.program, "../share/brainory"), expected) << l.what;
  }
}

TEST(DataFolder, ThisProgramFindsItsBuildTreesAssets) {
  if (std::getenv("BRAINORY_ASSETS_ROOT")) GTEST_SKIP() << "BRAINORY_ASSETS_ROOT names the folder";
  // Both paths are normalised first, since links or ".." parts could spell the same folder
  // differently.
  EXPECT_EQ(fs::weakly_canonical(host::ShippedDataFolder()), fs::weakly_canonical(fixtures::AssetsDir()));
  EXPECT_TRUE(fs::exists(host::ProgramFolder() / "base_tests"));
}

}  // namespace
