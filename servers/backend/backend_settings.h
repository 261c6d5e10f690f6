// SPDX-License-Identifier: MIT
#pragma once
// The backend's own settings (beside the run settings every program takes), read like the
// game's: the settings file, then BRAINORY_<NAME>, then --name=value.
#include <filesystem>
#include <optional>
#include <vector>

#include "core/services/command_line.h"
#include "servers/backend/backend_server.h"
#include "servers/common/server_settings.h"

namespace brainory::backend {

struct BackendSetup {
  BackendOptions server;
  StorageOptions storage;
  std::filesystem::path questionPack;
  std::optional<servers::ListenAddress> metrics;  // none: no metrics served
};

const std::vector<vornix::SettingHelp>& BackendSettings();

// Defaults: loopback, port 3055, an SQLite file in the desktop data folder, the question pack of
// the shipped assets folder. Throws servers::SettingsError for a value out of its range.
BackendSetup SetupFromSettings(const vornix::Settings& settings);

}  // namespace brainory::backend
