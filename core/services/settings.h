// SPDX-License-Identifier: MIT
#pragma once
// Run settings: the shipped "settings.json", then environment variables BRAINORY_<NAME>,
// then command-line flags --name=value, each overriding the one before.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornix {

class Settings {
 public:
  using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

  Settings() = default;

  // Reads the JSON object in the file (a missing file is no error; a malformed one is logged and
  // ignored), then the environment, then the flags. Unknown flags stay unknown; they are not errors.
  // The environment may set any name of the file, of the flags and of `envNames`.
  static Settings Load(const std::filesystem::path& settingsFile, const std::vector<std::string>& args = {},
                       const EnvLookup& env = ProcessEnvironment, const std::vector<std::string>& envNames = {});
  static std::optional<std::string> ProcessEnvironment(const std::string& name);

  std::string Get(std::string_view name, std::string_view fallback = "") const;
  int GetInt(std::string_view name, int fallback) const;
  bool GetBool(std::string_view name, bool fallback) const;
  bool Has(std::string_view name) const;
  void Set(std::string name, std::string value);

  // name=value lines for the log, with secret values masked.
  std::string Describe() const;
  static bool IsSecret(std::string_view name);

  // Well-known names.
  static constexpr std::string_view ContentCipherKey = "content_cipher_key";
  static constexpr std::string_view Platform = "platform";  // "desktop" or "android"
  static constexpr std::string_view ApkPath = "apk_path";
  static constexpr std::string_view PersistentFolder = "persistent_folder";
  static constexpr std::string_view AssetsFolder = "assets_folder";
  static constexpr std::string_view BackendUrl = "backend_url";
  static constexpr std::string_view RelayHost = "relay_host";
  static constexpr std::string_view RelayPort = "relay_port";
  static constexpr std::string_view PackageId = "package_id";
  static constexpr std::string_view StoreWebHost = "store_web_host";
  // The interface language: a two-letter code ("ru", "en") or "system" for the device's.
  static constexpr std::string_view Language = "language";
  // The store page the desktop opens and shares (an https link); empty: none.
  static constexpr std::string_view StorePageUrl = "store_page_url";

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// The default persistent folder on the desktop: $XDG_DATA_HOME/brainory, else ~/.local/share/brainory.
std::filesystem::path DefaultDesktopDataFolder(const Settings::EnvLookup& env = Settings::ProcessEnvironment);

}  // namespace vornix
