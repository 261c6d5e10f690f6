#pragma once
// The run settings on a program's command line: every setting becomes a --name=value option of
// the program's CLI11 app (listed by --help), and Load layers the settings file, the environment
// (BRAINORY_<NAME>) and the flags, each overriding the one before.
#include <filesystem>
#include <map>
#include <string>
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

// The settings of the game that every program accepts.
const std::vector<SettingHelp>& RunSettings();

class SettingsFlags {
 public:
  // Adds --settings=FILE and one option per run setting and per setting of the program's own.
  SettingsFlags(CLI::App& app, std::filesystem::path defaultSettingsFile,
                const std::vector<SettingHelp>& programSettings = {});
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
