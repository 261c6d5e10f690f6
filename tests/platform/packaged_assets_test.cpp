/*
 * Writes a small package into a temporary folder and reads its entries back through jar: URLs,
 * then checks that bad URLs and a file that isn't a package raise errors. The fixture builds the
 * package and registers the jar: scheme before each test, since reading depends on both, and
 * removes the folder afterwards. The last test needs no package: it covers file URLs and unknown
 * schemes alone.
 */
#include "platform/apk/packaged_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/base/web_reader.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

class Package : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("apk-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    apk = (dir / "base app.apk").string();
    // One entry with three bytes and one with none, so that an empty asset can be told from a
    // missing one.
    platform::WritePackage(apk, {{"assets/cat.compiled", Bytes("CAT")}, {"assets/empty", {}}});
    platform::RegisterJarScheme();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string apk;
};

}  // namespace

TEST_F(Package, ReadsAssetsThroughJarUrls) {
  auto url = platform::JarAssetUrl(apk, "cat.compiled");
  EXPECT_EQ(url, "jar:file://" + apk + "!/assets/cat.compiled");
  EXPECT_EQ(host::WebReader::ReadAll(url), Bytes("CAT"));
  EXPECT_TRUE(host::WebReader::ReadAll(platform::JarAssetUrl(apk, "empty")).empty());
}

TEST_F(Package, FailuresAreClearErrors) {
  // Each entry breaks a different part: the asset, the package, the "!/" separator and the inner
  // scheme.
  const std::string bad[] = {
      platform::JarAssetUrl(apk, "missing"),
      platform::JarAssetUrl((dir / "nope.apk").string(), "cat.compiled"),
      "jar:file://" + apk,
      "jar:http://example.org/x.apk!/assets/a",
  };
  for (auto& url : bad) EXPECT_THROW(host::WebReader::ReadAll(url), host::WebReadError) << url;

  std::ofstream(dir / "junk.apk") << "not a zip";
  EXPECT_THROW(host::WebReader::ReadAll(platform::JarAssetUrl((dir / "junk.apk").string(), "a")), host::WebReadError);
}

TEST(WebReader, FileUrlsAndUnknownSchemes) {
  EXPECT_EQ(host::WebReader::FileUrlToPath("file:///a/b%20c"), "/a/b c");
  EXPECT_EQ(host::WebReader::FileUrlToPath("file://localhost/x"), "/x");
  EXPECT_THROW(host::WebReader::FileUrlToPath("file://host/x"), host::WebReadError);
  // An escape needs two hex digits; the next line's %00 is well formed but would put a zero byte
  // in the path.
  EXPECT_THROW(host::WebReader::FileUrlToPath("file:///a%2"), host::WebReadError);
  EXPECT_THROW(host::WebReader::FileUrlToPath("file:///a%00b"), host::WebReadError);
  EXPECT_THROW(host::WebReader::ReadAll("gopher://x"), host::WebReadError);
}
