// SPDX-License-Identifier: MIT
#include "core/services/settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/base/log.h"

namespace vornix {
namespace {

// "relay_port" becomes "BRAINORY_RELAY_PORT"; characters other than a to z are kept as they are.
std::string EnvName(std::string_view name) {
  std::string env = "BRAINORY_";
  for (char c : name) env += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return env;
}

// Where a parse failed, without the text around it: the file holds the cipher key, and the
// parser's own message quotes the token it was reading.
std::string ParseErrorPlace(const std::string& text, std::size_t byte, const std::string& lastKey) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); i++) {
    if (text[i] == '\n') {
      line++;
      // Continuation bytes of UTF-8 are not counted, so a letter of two bytes moves the column by
      // one.
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      column++;
    }
  }
  std::string place = "line " + std::to_string(line) + ", column " + std::to_string(column);
  if (!lastKey.empty()) place += ", at or after the setting \"" + lastKey + "\"";
  return place;
}

}  // namespace

std::optional<std::string> Settings::ProcessEnvironment(const std::string& name) {
  if (const char* v = std::getenv(name.c_str())) return std::string(v);
  return std::nullopt;
}

Settings Settings::Load(const std::filesystem::path& settingsFile, const std::vector<std::string>& args,
                        const EnvLookup& env, const std::vector<std::string>& envNames) {
  Settings s;
  std::ifstream in(settingsFile, std::ios::binary);
  if (in) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string lastKey;
    try {
      auto json = nlohmann::json::parse(text, [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        // Depth 1 is the top-level object, so the key remembered for the error message is a
        // setting's name and not one nested inside a value. Returning true keeps every parsed
        // element.
        if (event == nlohmann::json::parse_event_t::key && depth == 1 && parsed.is_string()) lastKey = parsed.get<std::string>();
        return true;
      });
      if (!json.is_object()) throw std::runtime_error("the top level is not an object");
      for (auto& [key, value] : json.items()) {
        if (value.is_string()) {
          s.values_[key] = value.get<std::string>();
        } else if (value.is_number_integer() || value.is_boolean() || value.is_number()) {
          // Numbers and booleans are stored as their JSON text, 8080 as "8080" and true as "true",
          // which GetInt and GetBool read back. Nulls, arrays and nested objects are left out.
          s.values_[key] = value.dump();
        }
      }
    } catch (const nlohmann::json::parse_error& e) {
      host::Log::Error("Settings > " + settingsFile.string() + " is not valid JSON (" +
                       ParseErrorPlace(text, e.byte, lastKey) + ") and is ignored");
    } catch (const std::exception&) {
      host::Log::Error("Settings > " + settingsFile.string() + " is not a settings object and is ignored");
    }
  }
  // The environment may override any name the file or the flags know.
  std::vector<std::string> names = envNames;
  // The names are gathered first because the loop that applies the environment inserts into
  // values_. A name listed twice does no harm: it is looked up again under the same variable.
  for (auto& [name, value] : s.values_) names.push_back(name);
  for (auto& arg : args) {
    if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) names.push_back(arg.substr(2, arg.find('=') - 2));
  }
  for (auto& name : names)
    if (auto v = env(EnvName(name))) s.values_[name] = *v;
  // The flags are applied after the environment so that they win; of a flag given twice, the last
  // one counts.
  for (auto& arg : args) {
    if (arg.rfind("--", 0) != 0) continue;
    auto eq = arg.find('=');
    // Skips a flag without "=" and one with an empty name, such as "--=x". "--name=" passes and
    // sets an empty value, which Get returns in place of its fallback.
    if (eq == std::string::npos || eq == 2) continue;
    s.values_[arg.substr(2, eq - 2)] = arg.substr(eq + 1);
  }
  return s;
}

std::string Settings::Get(std::string_view name, std::string_view fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? std::string(fallback) : it->second;
}

int Settings::GetInt(std::string_view name, int fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  try {
    std::size_t used = 0;
    int v = std::stoi(it->second, &used);
    // The whole value must be a number: "12px" stops after two of four characters and ends in the
    // warning, as do an empty value and one too large for int, for which stoi throws.
    if (used == it->second.size()) return v;
  } catch (const std::exception&) {
  }
  host::Log::Warning("Settings > " + std::string(name) + " is not a number; using " + std::to_string(fallback));
  return fallback;
}

bool Settings::GetBool(std::string_view name, bool fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  // The match is exact, so "True" or "yes" gives the fallback, without a log line.
  if (it->second == "true" || it->second == "1") return true;
  if (it->second == "false" || it->second == "0") return false;
  return fallback;
}

bool Settings::Has(std::string_view name) const { return values_.find(name) != values_.end(); }

void Settings::Set(std::string name, std::string value) { values_[std::move(name)] = std::move(value); }

bool Settings::IsSecret(std::string_view name) {
  // Matches inside the name, as "key" does in "content_cipher_key". A new secret setting needs one
  // of these words in its name, or Describe prints its value.
  for (std::string_view word : {"key", "secret", "password", "token"})
    if (name.find(word) != std::string_view::npos) return true;
  return false;
}

std::string Settings::Describe() const {
  std::string out;
  for (auto& [name, value] : values_) {
    out += name + "=" + (IsSecret(name) ? std::string("***") : value) + "\n";
  }
  return out;
}

// A variable that is set but empty counts as unset, and the temporary folder serves when neither
// variable gives a path.
std::filesystem::path DefaultDesktopDataFolder(const Settings::EnvLookup& env) {
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty()) return std::filesystem::path(*xdg) / "brainory";
  if (auto home = env("HOME"); home && !home->empty())
    return std::filesystem::path(*home) / ".local" / "share" / "brainory";
  return std::filesystem::temp_directory_path() / "brainory";
}

}  // namespace vornix
