// SPDX-License-Identifier: MIT
#include "core/services/command_line.h"

#include <CLI/CLI.hpp>
#include <stdexcept>

namespace vornix {

// Turns a table of setting names and help texts into CLI11 options and passes the ones given to
// Settings::Load. The SettingsFlags constructor registers the options, the app's parse then writes
// their values into given_, and Load reads them, so the three must happen in that order. The
// object has to outlive the parse, since CLI11 writes straight into its members.
const std::vector<SettingHelp>& RunSettings() {
  static const std::vector<SettingHelp> settings = {
      {std::string(Settings::Platform), "\"desktop\" or \"android\" (the packaged assets come from apk_path)"},
      {std::string(Settings::ApkPath), "the APK whose assets the android platform reads"},
      {std::string(Settings::PersistentFolder), "where progress and the unpacked content live"},
      {std::string(Settings::AssetsFolder), "the shipped assets folder"},
      {std::string(Settings::ContentCipherKey), "the key of the enciphered content sources (file or environment only)"},
      {std::string(Settings::BackendUrl), "base URL of the backend"},
      {std::string(Settings::RelayHost), "host of the race relay"},
      {std::string(Settings::RelayPort), "port of the race relay"},
      {std::string(Settings::PackageId), "the app's package id"},
      {std::string(Settings::StoreWebHost), "web host of the store page"},
      {std::string(Settings::StorePageUrl), "the store page the desktop opens and shares (https; empty: none)"},
      {std::string(Settings::Language), "interface language: \"ru\", \"en\" or \"system\" (the desktop's locale)"},
  };
  return settings;
}

// The reference points into the static table and stays valid. An unknown name is a mistake in the
// calling program, hence the logic_error.
const SettingHelp& RunSetting(std::string_view name) {
  for (auto& s : RunSettings())
    if (s.name == name) return s;
  throw std::logic_error("no run setting " + std::string(name));
}

SettingsFlags::SettingsFlags(CLI::App& app, std::filesystem::path defaultSettingsFile,
                             const std::vector<SettingHelp>& programSettings, GameSettings gameSettings)
    : settingsFile_(std::move(defaultSettingsFile)) {
  app.add_option("--settings", settingsFile_, "settings file (JSON)")->capture_default_str();
  auto add = [&](const SettingHelp& s) {
    // CLI11 throws when an option name is added twice. A setting in both lists is added once, and
    // the game's entry wins because it comes first.
    for (auto& n : names_)
      if (n == s.name) return;
    names_.push_back(s.name);
    // The map's nodes stay put, so CLI11 may keep the address.
    auto* opt = app.add_option("--" + s.name, given_[s.name], s.help);
    // Other users can read a command line: secrets come only from the file or the environment.
    if (Settings::IsSecret(s.name)) {
      std::string refusal = "is read only from the settings file or BRAINORY_<NAME>, never from the command line";
      // CLI11 takes a non-empty string from a validator as an error, so passing a value here fails
      // the parse, while --help still lists the setting.
      opt->check(CLI::Validator([refusal](const std::string&) { return refusal; }, "", "secret"));
    }
    opt->group("Settings (each also a key of the settings file and BRAINORY_<NAME>)");
    opt->type_name("VALUE");
    opt->expected(0, 1);  // "--name=" clears a setting
    options_.emplace_back(s.name, opt);
  };
  if (gameSettings == GameSettings::Listed)
    for (auto& s : RunSettings()) add(s);
  for (auto& s : programSettings) add(s);
}

Settings SettingsFlags::Load(const Settings::EnvLookup& env) const {
  std::vector<std::string> args;
  // The count, not the value, tells whether a flag was given: "--name=" and an absent flag both
  // leave an empty string, but only the first may override the file and the environment.
  for (auto& [name, opt] : options_)
    if (opt->count() > 0) args.push_back("--" + name + "=" + given_.at(name));
  return Settings::Load(settingsFile_, args, env, names_);
}

}  // namespace vornix
