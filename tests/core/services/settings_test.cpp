// SPDX-License-Identifier: MIT
#include "core/services/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/base/log.h"
#include "tests/support/paths.h"

namespace fs = std::filesystem;
using vornix::Settings;

namespace {

// Loads settings from a JSON file, environment variables and command-line flags, where a later
// layer overrides an earlier one, and checks what bad input leaves behind. Files are written to
// the system's temporary folder, and writing the same name again replaces the content. The
// environment arrives as a lookup function built from a map, so each test states its own
// variables. Two tests make sure that secret values stay out of the log and the description.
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
  // relay_host goes from a to b to c. relay_port has no flag, so the environment's 9000 beats the
  // file's 7777. An argument without leading dashes sets nothing.
  auto s = Settings::Load(file, {"--relay_host=c", "--extra=x", "positional", "--=bad"},
                          Env({{"BRAINORY_RELAY_HOST", "b"}, {"BRAINORY_RELAY_PORT", "9000"}, {"BRAINORY_EXTRA", "e"}}));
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
  // "12ab" is not read as 12: a value that is not wholly a number gives the caller's fallback,
  // with a warning.
  EXPECT_EQ(s.GetInt("relay_port", 7), 7);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "relay_port"));
  // A file that does not exist leaves the key unset and does not throw.
  EXPECT_FALSE(Settings::Load("/nonexistent/settings.json", {}, Env({})).Has("platform"));
}

TEST(Settings, AMalformedFileIsReportedWithoutItsValues) {
  struct Case {
    const char* what;
    std::string text;
    // The line the error must point to, counted from 1.
    const char* place;
  } cases[] = {
      {"a tab inside the key's value", "{\n  \"platform\": \"desktop\",\n  \"content_cipher_key\": \"r2tu6w\tyhe3gxms9c\"\n}",
       "line 3"},
      {"a missing closing quote", "{\n  \"content_cipher_key\": \"r2tu6wyhe3gxms9c,\n  \"relay_port\": 7777\n}", "line 2"},
      {"a missing opening quote", "{\n  \"content_cipher_key\": r2tu6wyhe3gxms9c\"\n}", "line 2"},
  };
  for (auto& c : cases) {
    // A fresh capture for each case keeps the count of one error exact.
    host::LogCapture log;
    auto s = Settings::Load(WriteFile("settings-leak.json", c.text), {}, Env({}));
    EXPECT_FALSE(s.Has("content_cipher_key")) << c.what;
    auto errors = log.Texts(host::LogLevel::Error);
    // ASSERT, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << c.what;
    // Looks for just the first few characters, so a partly quoted value is caught as well.
    EXPECT_EQ(errors[0].find("r2tu"), std::string::npos) << c.what << ": " << errors[0];
    EXPECT_NE(errors[0].find("content_cipher_key"), std::string::npos) << c.what << ": " << errors[0];
    EXPECT_NE(errors[0].find(c.place), std::string::npos) << c.what << ": " << errors[0];
  }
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
  // Compares the length alone, so a failure prints a number and not the key.
  EXPECT_EQ(s.Get(Settings::ContentCipherKey).size(), 16u);
  EXPECT_EQ(s.Get(Settings::Platform), "desktop");
}

TEST(Settings, DesktopDataFolder) {
  // XDG_DATA_HOME is used directly when present; HOME needs .local/share added.
  EXPECT_EQ(vornix::DefaultDesktopDataFolder(Env({{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}})), fs::path("/x/brainory"));
  EXPECT_EQ(vornix::DefaultDesktopDataFolder(Env({{"HOME", "/h"}})), fs::path("/h/.local/share/brainory"));
}
