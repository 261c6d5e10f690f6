// SPDX-License-Identifier: MIT
#include "servers/common/server_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "servers/common/server_log.h"

namespace brainory::servers {

namespace {

// Line and column of a byte offset, counting characters, not bytes.
std::string Place(const std::string& text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); i++) {
    if (text[i] == '\n') {
      line++;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      column++;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

void CheckFile(const std::filesystem::path& file) {
  std::error_code ec;
  // Asked first because on Linux a folder can be opened for reading and fails only later, with a
  // less clear message.
  if (std::filesystem::is_directory(file, ec)) throw SettingsError("settings file " + file.string() + " is a folder");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // Copied at once, as building the message may change errno.
    int error = errno;
    throw SettingsError("settings file " + file.string() + " cannot be read: " + std::strerror(error));
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw SettingsError("settings file " + file.string() + " cannot be read");
  try {
    // The parsed value only proves that the file is usable; the settings themselves come from
    // flags.Load() afterwards. An empty file is refused too, since empty text is not JSON.
    auto json = nlohmann::json::parse(text);
    // This passes the handler below, which catches only the parser's own error.
    if (!json.is_object()) throw SettingsError("settings file " + file.string() + " does not hold a JSON object");
  } catch (const nlohmann::json::parse_error& e) {
    throw SettingsError("settings file " + file.string() + " is not valid JSON at " + Place(text, e.byte));
  }
}

// Callers rely on this not returning: they use the value right after the check. A 12 where 1 to 10
// is allowed gives: NAME must be a whole number from 1 to 10, not "12".
[[noreturn]] void Refuse(std::string_view name, const std::string& text, const std::string& wanted) {
  // Secrets are never numbers, but never echo one all the same.
  std::string shown = vornix::Settings::IsSecret(name) ? std::string("***") : "\"" + text + "\"";
  throw SettingsError(std::string(name) + " must be " + wanted + ", not " + shown);
}

}  // namespace

vornix::Settings LoadSettings(const vornix::SettingsFlags& flags, bool fileNamed, std::string_view server) {
  const auto& file = flags.SettingsFile();
  std::error_code ec;
  bool exists = std::filesystem::exists(file, ec);
  // An ec means the system could not tell whether the file is there, which does not count as
  // absent: CheckFile then tries to open it and reports why it cannot.
  if (fileNamed || exists || ec) {
    if (!exists && !ec) throw SettingsError("settings file " + file.string() + " does not exist");
    CheckFile(file);
  } else {
    LogInfo(std::string(server) + ": no settings file (" + file.string() +
            " does not exist): running on the built-in defaults, the environment and the flags");
  }
  return flags.Load();
}

std::int64_t Whole(const vornix::Settings& settings, std::string_view name, std::int64_t fallback, std::int64_t min,
                   std::int64_t max) {
  std::string text = settings.Get(name);
  if (text.empty()) return fallback;  // "--name=" clears a setting
  std::string wanted = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  // strtoll leaves errno alone on success, so an old ERANGE would refuse a good value.
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 10);
  // The end must be reached, so "12x" is refused although 12 was read, and so is "abc", where
  // nothing was. The fallback above skips the range check.
  if (end != text.c_str() + text.size() || errno == ERANGE || value < min || value > max)
    Refuse(name, text, wanted);
  return value;
}

double Real(const vornix::Settings& settings, std::string_view name, double fallback, double min, double max) {
  std::string text = settings.Get(name);
  if (text.empty()) return fallback;
  auto print = [](double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // Cuts the padding of to_string: "0.500000" becomes "0.5", and "10.000000" becomes "10." and
    // then "10".
    if (s.back() == '.') s.pop_back();
    return s;
  };
  std::string wanted = "a number from " + print(min) + " to " + print(max);
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // strtod takes "nan" and "inf": a limit of either would be no limit.
  if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value) || value < min ||
      value > max)
    Refuse(name, text, wanted);
  return value;
}

std::optional<ListenAddress> OptionalAddress(const vornix::Settings& settings, std::string_view name) {
  std::string text = settings.Get(name);
  if (text.empty()) return std::nullopt;
  // The last colon is the one before the port: "[::1]:9800" splits into "[::1]" and "9800".
  // Refusing a colon at the start also leaves the host at least one character for front() and
  // back().
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) Refuse(name, text, "an address and a port, as 127.0.0.1:9800");
  ListenAddress address;
  address.host = text.substr(0, colon);
  if (address.host.front() == '[' && address.host.back() == ']') address.host = address.host.substr(1, address.host.size() - 2);
  else if (address.host.find(':') != std::string::npos) Refuse(name, text, "an IPv6 address in brackets, as [::1]:9800");
  std::string port = text.substr(colon + 1);
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(port.c_str(), &end, 10);
  // strtol reads an empty port as 0 with its end reached, so "host:" would mean any free port
  // without the first test. The host is tested again because "[]" is empty once its brackets are
  // off.
  if (port.empty() || end != port.c_str() + port.size() || errno == ERANGE || value < 0 || value > 65535 ||
      address.host.empty())
    Refuse(name, text, "an address and a port from 0 to 65535, as 127.0.0.1:9800");
  address.port = static_cast<std::uint16_t>(value);
  return address;
}

}  // namespace brainory::servers
