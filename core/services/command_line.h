// SPDX-License-Identifier: MIT
#pragma once
// The run settings on a program's command line: every setting becomes a --name=value option of
// the program's CLI11 app (listed by --help), and Load layers the settings file, the environment
// (BRAINORY_<NAME>) and the flags, each overriding the one before.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/services/settings.h"

namespace CLI {
class App;
class Option;
}

namespace vornix {

struct SettingHelp {
  std::string name;
  std::string help;
};

// The settings of the game that the game's programs accept.
const std::vector<SettingHelp>& RunSettings();
// One of them by name, for a program that lists only the run settings it reads.
const SettingHelp& RunSetting(std::string_view name);

// A server reads few of the game's settings; its --help lists only its own.
enum class GameSettings { Listed, Omitted };

class SettingsFlags {
 public:
  // Adds --settings=FILE and one option per run setting (unless omitted) and per setting of the
  // program's own.
  SettingsFlags(CLI::App& app, std::filesystem::path defaultSettingsFile,
                const std::vector<SettingHelp>& programSettings = {},
                GameSettings gameSettings = GameSettings::Listed);
  SettingsFlags(const SettingsFlags&) = delete;
  SettingsFlags& operator=(const SettingsFlags&) = delete;

  // After the app has parsed the command line.
  Settings Load(const Settings::EnvLookup& env = Settings::ProcessEnvironment) const;
  const std::filesystem::path& SettingsFile() const { return settingsFile_; }

 private:
  std::filesystem::path settingsFile_;
  std::vector<std::string> names_;
  std::map<std::string, std::string> given_;  // filled by the app's options
  std::vector<std::pair<std::string, CLI::Option*>> options_;
};

}  // namespace vornix
