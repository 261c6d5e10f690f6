// SPDX-License-Identifier: MIT
#pragma once
// What a run of the game starts from, made once at start-up (by the program, and by the tests
// that build the game's scene): the run settings and the interface language. It hands the
// settings on as values; the player's choice of language changes the language shown, never the
// settings.
#include <memory>
#include <optional>
#include <string>

#include "core/services/language.h"
#include "core/services/settings.h"

namespace brainory {

class RunContext {
 public:
  explicit RunContext(vornix::Settings settings = {}) : settings_(std::move(settings)) {}

  const vornix::Settings& Settings() const { return settings_; }
  // The language the language setting names ("system" resolved to the device's).
  std::string SettingLanguage() const;
  // Reads that language's texts from the shipped assets and shows them.
  void UseLanguage(const std::string& code);

  // A shipped text file through the storage roots (on Android from the package); the host's
  // assets folder when the roots are not set.
  static std::optional<std::string> ReadShipped(const std::string& name);

 private:
  vornix::Settings settings_;
};

}  // namespace brainory
