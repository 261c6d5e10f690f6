// SPDX-License-Identifier: MIT
#include "platform/apk/packaged_assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>

#include "host/base/web_reader.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

class Package : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name is part of the folder, so tests of this fixture don't share files when
    // they run side by side.
    dir = fs::temp_directory_path() / ("apk-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // The space in the name is deliberate: it makes the URL tests go through percent-escaping.
    apk = (dir / "base app.apk").string();
    platform::WritePackage(apk, {{"assets/cat.compiled", Bytes("CAT")}, {"assets/empty", {}}});
    // ReadAll can open jar: URLs only once the scheme is registered, so this comes before any test
    // body.
    platform::RegisterJarScheme();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string apk;
};

}  // namespace

TEST_F(Package, ReadsAssetsThroughJarUrls) {
  auto url = platform::JarAssetUrl(apk, "cat.compiled");
  EXPECT_EQ(url, "jar:" + host::WebReader::FileUrlFromPath(apk) + "!/assets/cat.compiled");
  EXPECT_NE(url.find("base%20app.apk"), std::string::npos);
  EXPECT_EQ(host::WebReader::ReadAll(url), Bytes("CAT"));
  // An empty entry reads as no bytes, without an error; a missing one throws, as the next test
  // checks.
  EXPECT_TRUE(host::WebReader::ReadAll(platform::JarAssetUrl(apk, "empty")).empty());
}

TEST_F(Package, FailuresAreClearErrors) {
  // In order: no such entry, no such package, no "!/" between package and entry, and a package
  // address that isn't a file URL.
  const std::string bad[] = {
      platform::JarAssetUrl(apk, "missing"),
      platform::JarAssetUrl((dir / "nope.apk").string(), "cat.compiled"),
      "jar:file://" + apk,
      "jar:http://example.org/x.apk!/assets/a",
  };
  for (auto& url : bad) EXPECT_THROW(host::WebReader::ReadAll(url), host::WebReadError) << url;

  // The stream is a temporary, so the text is flushed and the file closed at the end of this
  // statement, before the read below.
  std::ofstream(dir / "junk.apk") << "not a zip";
  EXPECT_THROW(host::WebReader::ReadAll(platform::JarAssetUrl((dir / "junk.apk").string(), "a")), host::WebReadError);
}

namespace {

// Sets the uncompressed size of the package's only entry, in its local and central headers.
void ClaimSize(const fs::path& apk, std::uint32_t size) {
  // Opening for both input and output keeps the existing contents; output alone would truncate the
  // file.
  std::fstream f(apk, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // ZIP numbers are little-endian: 500,000,000 (0x1DCD6500) is written as 00 65 CD 1D.
  auto put = [&](std::size_t at) {
    for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  };
  // Takes the first match of each signature, which is enough for a package with a single entry
  // whose contents don't include those bytes.
  auto local = bytes.find("PK\x03\x04");
  auto central = bytes.find("PK\x01\x02");
  ASSERT_NE(local, std::string::npos);
  ASSERT_NE(central, std::string::npos);
  // The uncompressed size sits 22 bytes into a local header and 24 into a central one. Both are
  // changed so that the two headers still agree.
  put(local + 22);
  put(central + 24);
  f.seekp(0);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST_F(Package, EntriesStreamInPiecesAndOversizedOrLyingOnesAreRefused) {
  std::vector<std::uint8_t> big(1 << 20);
  // The pattern moves on by one every 4096 bytes, and 1 MB holds 256 such blocks, so no two are
  // alike. A piece that is lost, repeated or out of order breaks the comparison.
  for (std::size_t i = 0; i < big.size(); i++) big[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
  auto pkg = (dir / "big.apk").string();
  platform::WritePackage(pkg, {{"assets/big", big}});
  std::vector<std::uint8_t> got;
  std::size_t largestPiece = 0;
  platform::StreamJarUrl(platform::JarAssetUrl(pkg, "big"), [&](std::span<const std::uint8_t> piece) {
    largestPiece = std::max(largestPiece, piece.size());
    got.insert(got.end(), piece.begin(), piece.end());
  });
  EXPECT_EQ(got, big);
  EXPECT_LE(largestPiece, 64u * 1024);  // never the whole entry at once
  // The last argument is a limit on the entry's size; one byte less than the entry holds is enough
  // to refuse it.
  EXPECT_THROW(platform::StreamJarUrl(platform::JarAssetUrl(pkg, "big"), [](auto) {}, big.size() - 1), host::WebReadError);

  // A package of a hundred-odd bytes whose entry claims 500 MB: refused from its claim.
  auto liar = dir / "liar.apk";
  platform::WritePackage(liar.string(), {{"assets/a", Bytes("tiny")}});
  ClaimSize(liar, 500u * 1000 * 1000);
  // Caught by hand, not with EXPECT_THROW, because the message must show that the claimed size was
  // the reason.
  try {
    platform::ReadJarUrl(platform::JarAssetUrl(liar.string(), "a"));
    ADD_FAILURE() << "read an entry that claims 500 MB";
  } catch (const host::WebReadError& e) {
    EXPECT_NE(std::string(e.what()).find("claims 500000000 bytes"), std::string::npos) << e.what();
  }
  // One that claims less than it holds is damaged.
  platform::WritePackage(liar.string(), {{"assets/a", Bytes("more than four")}});
  // The entry really holds 14 bytes, so its data runs past the claimed 4.
  ClaimSize(liar, 4);
  EXPECT_THROW(platform::ReadJarUrl(platform::JarAssetUrl(liar.string(), "a")), host::WebReadError);
}

TEST(WebReader, FileUrlsAndUnknownSchemes) {
  EXPECT_EQ(host::WebReader::FileUrlToPath("file:///a/b%20c"), "/a/b c");
  // "localhost" counts as this machine, like an empty host; any other host name is refused on the
  // next line.
  EXPECT_EQ(host::WebReader::FileUrlToPath("file://localhost/x"), "/x");
  EXPECT_THROW(host::WebReader::FileUrlToPath("file://host/x"), host::WebReadError);
  EXPECT_THROW(host::WebReader::FileUrlToPath("file:///a%2"), host::WebReadError);
  EXPECT_THROW(host::WebReader::FileUrlToPath("file:///a%00b"), host::WebReadError);
  EXPECT_THROW(host::WebReader::ReadAll("gopher://x"), host::WebReadError);
  // Includes a name with a literal %41, which must come back as it was and not as "A".
  for (std::string path : {"/a/b c", "/x%41y/z!/q", "/пакет/base.apk", "/plain-name_1.~"})
    EXPECT_EQ(host::WebReader::FileUrlToPath(host::WebReader::FileUrlFromPath(path)), path) << path;
  // The % is escaped as %25 so that it isn't decoded later, and the ! as %21 so that a path can't
  // contain the "!/" that ends the package part of a jar URL.
  EXPECT_EQ(host::WebReader::FileUrlFromPath("/x%41!"), "file:///x%2541%21");
}
