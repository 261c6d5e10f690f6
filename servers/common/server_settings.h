// SPDX-License-Identifier: MIT
#pragma once
// How the servers read their settings: strictly. A settings file that cannot be read or parsed
// stops the start (a server on defaults it was not meant to run with is worse than none), and a
// value out of range is refused by name instead of turning a limit off.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/services/command_line.h"

namespace brainory::servers {

class SettingsError : public std::runtime_error {
 public:
  explicit SettingsError(const std::string& what) : std::runtime_error(what) {}
};

// The settings file (named by --settings, or the default one when it exists), the environment
// and the flags. Throws SettingsError for a named file that is missing, a file that cannot be
// read, or one that is not a JSON object; the fault is told by line and column, never by
// quoting the text (the file may hold a password). Without a file it logs that the built-in
// defaults are used.
vornix::Settings LoadSettings(const vornix::SettingsFlags& flags, bool fileNamed, std::string_view server);

// A setting's value, or fallback when it is not set; throws SettingsError naming the setting
// when the value is not a number in [min, max] (whole, for Whole).
std::int64_t Whole(const vornix::Settings& settings, std::string_view name, std::int64_t fallback, std::int64_t min,
                   std::int64_t max);
double Real(const vornix::Settings& settings, std::string_view name, double fallback, double min, double max);

struct ListenAddress {
  std::string host;
  std::uint16_t port = 0;  // 0: any free port
};

// "HOST:PORT" ("[::1]:PORT" for IPv6), or nothing when the setting is empty; throws
// SettingsError naming the setting for anything else.
std::optional<ListenAddress> OptionalAddress(const vornix::Settings& settings, std::string_view name);

}  // namespace brainory::servers
