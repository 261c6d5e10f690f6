/*
 * Checks how settings are layered from a JSON file, the environment and command-line flags, and
 * what happens when a source is missing or malformed. The environment is passed in as a lookup
 * function, so the tests don't depend on the real one. The files come from the temp folder, except
 * for the shipped defaults, which are read from the source tree.
 */
#include "core/services/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/base/log.h"
#include "tests/support/paths.h"

namespace fs = std::filesystem;
using vornix::Settings;

namespace {

fs::path WriteFile(const std::string& name, const std::string& text) {
  auto p = fs::temp_directory_path() / name;
  std::ofstream(p) << text;
  return p;
}

Settings::EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars](const std::string& n) -> std::optional<std::string> {
    auto it = vars.find(n);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace

TEST(Settings, FileThenEnvironmentThenFlags) {
  auto file = WriteFile("settings-layers.json", R"({"relay_port": 7777, "relay_host": "a", "content_cipher_key": "k1", "flag": true})");
  auto s = Settings::Load(file, {"--relay_host=c", "--extra=x", "positional", "--=bad"},
                          Env({{"BRAINORY_RELAY_HOST", "b"}, {"BRAINORY_RELAY_PORT", "9000"}, {"BRAINORY_EXTRA", "e"}}));
  // Later layers win: relay_host goes from "a" to "b" to "c", while relay_port has no flag and
  // stops at the environment's 9000. Environment names are the key in upper case behind a prefix.
  EXPECT_EQ(s.Get("relay_host"), "c");
  EXPECT_EQ(s.GetInt("relay_port", 0), 9000);
  EXPECT_EQ(s.Get("extra"), "x");
  EXPECT_TRUE(s.GetBool("flag", false));
  EXPECT_EQ(s.Get("missing", "fallback"), "fallback");
  EXPECT_FALSE(s.Has("positional"));
}

TEST(Settings, BadFilesAndValuesFallBackWithALogLine) {
  host::LogCapture log;
  auto s = Settings::Load(WriteFile("settings-bad.json", "{ not json"), {"--relay_port=12ab"}, Env({}));
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "not valid JSON"));
  // "12ab" is rejected as a whole and not read as 12, so the caller's default of 7 comes back and
  // the log names the key.
  EXPECT_EQ(s.GetInt("relay_port", 7), 7);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "relay_port"));
  // A missing file yields no defaults of its own, so even "platform" is absent.
  EXPECT_FALSE(Settings::Load("/nonexistent/settings.json", {}, Env({})).Has("platform"));
}

TEST(Settings, SecretsAreMaskedInTheirDescription) {
  Settings s;
  s.Set("content_cipher_key", "r2tu");
  s.Set("relay_host", "h");
  auto text = s.Describe();
  EXPECT_EQ(text.find("r2tu"), std::string::npos);
  EXPECT_NE(text.find("content_cipher_key=***"), std::string::npos);
  EXPECT_NE(text.find("relay_host=h"), std::string::npos);
}

TEST(Settings, ShippedDefaultsCarryTheCipherKey) {
  auto s = Settings::Load(fixtures::SourceDir() / "assets" / "settings.json", {}, Env({}));
  EXPECT_EQ(s.Get(Settings::ContentCipherKey).size(), 16u);
  EXPECT_EQ(s.Get(Settings::Platform), "desktop");
}

TEST(Settings, DesktopDataFolder) {
  // XDG_DATA_HOME is used as the base directly, and HOME gets ".local/share" added only when the
  // former is unset.
  EXPECT_EQ(vornix::DefaultDesktopDataFolder(Env({{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}})), fs::path("/x/brainory"));
  EXPECT_EQ(vornix::DefaultDesktopDataFolder(Env({{"HOME", "/h"}})), fs::path("/h/.local/share/brainory"));
}
