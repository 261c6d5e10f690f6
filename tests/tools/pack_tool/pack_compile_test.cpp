// SPDX-License-Identifier: MIT
// brainory-pack compile: a compiled file that cannot be written fails the command.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "host/base/log.h"
#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"
#include "tools/pack_tool/pack_build.h"

namespace fs = std::filesystem;

// Compiles the content folder's sources into a temporary folder, then blocks two of the compiled
// files in turn. Each time the failure has to show twice: as an exception from CompileSources and
// as a non-zero exit code from the command-line tool. A round ends by clearing the obstacle and
// compiling again, so the next one starts from a full set.
TEST(PackCompile, AFailedWriteIsAFailedCommand) {
  fixtures::TempFolder dir;
  const std::string key = "a-test-key-16chr";
  auto assets = dir / "assets";
  host::LogCapture quiet;
  packtool::WriteSources(fixtures::SourceDir() / "content", assets, key);
  packtool::CompileSources(assets, key);
  for (auto name : {"packInfo.compiled", "cat.compiled", "z1.compiled", "imgPack1.compiled"})
    EXPECT_TRUE(fs::is_regular_file(assets / name)) << name;

  // A folder where a compiled file goes: nothing can replace it, whoever runs the tool.
  for (auto name : {"cat.compiled", "imgPack1.compiled"}) {
    SCOPED_TRACE(name);
    fs::remove(assets / name);
    // The inner folder keeps the obstacle from being empty, so neither a plain remove nor a rename
    // over it succeeds.
    fs::create_directories(assets / name / "in-the-way");
    EXPECT_ANY_THROW(packtool::CompileSources(assets, key));

    // The unnamed stream closes at the end of this statement, so the settings are written out
    // before the tool starts.
    std::ofstream(dir / "settings.json") << R"({"content_cipher_key": ")" << key << R"("})";
    auto tool = fixtures::BuildDir() / "tools" / "pack_tool" / "brainory-pack";
    std::string command = "'" + tool.string() + "' -q --settings '" + (dir / "settings.json").string() + "' compile '" +
                          assets.string() + "' 2>/dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    fs::remove_all(assets / name);
    packtool::CompileSources(assets, key);
  }
}
