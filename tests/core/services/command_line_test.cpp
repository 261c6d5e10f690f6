// SPDX-License-Identifier: MIT
#include "core/services/command_line.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using vornix::Settings;
using vornix::SettingsFlags;

namespace {

// The outcome of one parse. When the arguments are refused, ok is false, error holds the message
// and settings keep their defaults.
struct Parsed {
  bool ok = false;
  std::string error;
  Settings settings;
};

// Runs a whole command line against the given file. The map stands in for the process environment,
// so variables set on the machine cannot change a result.
Parsed Parse(std::vector<std::string> args, const fs::path& file, std::map<std::string, std::string> env = {}) {
  CLI::App app{"test program"};
  // CLI11 writes the parsed value through a reference, so this variable has to live until parse is
  // done.
  int own = 0;
  app.add_option("--frames", own, "a program option");
  SettingsFlags flags(app, file, {{"port", "the port to listen on"}});
  // This overload of CLI::App::parse takes its arguments from the back of the vector, so they must
  // be passed in reverse order.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  Parsed p;
  try {
    app.parse(reversed);
    p.ok = true;
    p.settings = flags.Load([env](const std::string& n) -> std::optional<std::string> {
      auto it = env.find(n);
      // An absent variable gives no value at all, which is different from one that is set to an
      // empty string.
      if (it == env.end()) return std::nullopt;
      return it->second;
    });
  } catch (const CLI::ParseError& e) {
    p.error = e.what();
  }
  return p;
}

fs::path File(const std::string& text) {
  // The process id keeps test programs that run at the same time apart. Within one process each
  // call overwrites the same file, so only the latest text can be used.
  auto p = fs::temp_directory_path() / ("command-line-" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before Parse opens the file.
  std::ofstream(p) << text;
  return p;
}

}  // namespace

TEST(SettingsFlags, FlagsBeatTheEnvironmentWhichBeatsTheFile) {
  auto file = File(R"({"relay_host": "file", "relay_port": 1, "port": 2})");
  auto p = Parse({"--relay_host=flag", "--frames", "3"}, file,
                 {{"BRAINORY_RELAY_HOST", "env"}, {"BRAINORY_RELAY_PORT", "9000"}, {"BRAINORY_PORT", "3055"}});
  ASSERT_TRUE(p.ok) << p.error;
  // relay_host is set in all three places and the flag wins. relay_port has no flag, so 9000 from
  // the environment beats the 1 in the file.
  EXPECT_EQ(p.settings.Get("relay_host"), "flag");
  EXPECT_EQ(p.settings.GetInt("relay_port", 0), 9000);
  // A program's own setting is read from the environment even when the file lacks it.
  EXPECT_EQ(p.settings.GetInt("port", 0), 3055);
}

TEST(SettingsFlags, BothOptionFormsAndAnEmptyValueAreFlags) {
  auto file = File(R"({"persistent_folder": "/somewhere"})");
  auto p = Parse({"--relay_port", "8001", "--persistent_folder="}, file);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.settings.GetInt("relay_port", 0), 8001);
  // An empty value still counts as given: it hides "/somewhere" from the file, and the fallback
  // "unset" is not used either.
  EXPECT_EQ(p.settings.Get("persistent_folder", "unset"), "");
}

TEST(SettingsFlags, UnknownOptionsAndSecretsOnTheCommandLineAreRefused) {
  auto file = File("{}");
  for (std::string arg : {"--no_such_setting=1", "--content_cipher_key=abc"}) {
    auto p = Parse({arg}, file);
    EXPECT_FALSE(p.ok) << arg;
    EXPECT_EQ(p.error.find("abc"), std::string::npos) << "a refused secret is not echoed";
  }
  // The same secret is accepted when it comes from the environment.
  auto p = Parse({}, file, {{"BRAINORY_CONTENT_CIPHER_KEY", "from-env"}});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.settings.Get("content_cipher_key"), "from-env");
}

TEST(SettingsFlags, HelpListsTheSettings) {
  CLI::App app{"test program"};
  SettingsFlags flags(app, "settings.json");
  // The help text is built from the registered options alone, without parsing anything or loading
  // settings.
  auto help = app.help();
  EXPECT_NE(help.find("--relay_port"), std::string::npos);
  EXPECT_NE(help.find("--settings"), std::string::npos);
  EXPECT_NE(help.find("--content_cipher_key"), std::string::npos);

  // A server lists its own and the run settings it names, not the game's others.
  CLI::App server{"server"};
  // Names one of the game's run settings and adds relay_threads of its own. With
  // GameSettings::Omitted the rest, such as language, are not registered and so do not appear in
  // the help.
  SettingsFlags serverFlags(server, "settings.json", {vornix::RunSetting(vornix::Settings::RelayPort), {"relay_threads", "threads"}},
                            vornix::GameSettings::Omitted);
  help = server.help();
  EXPECT_NE(help.find("--relay_port"), std::string::npos);
  EXPECT_NE(help.find("--relay_threads"), std::string::npos);
  EXPECT_EQ(help.find("--persistent_folder"), std::string::npos);
  EXPECT_EQ(help.find("--language"), std::string::npos);
}
