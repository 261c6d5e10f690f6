// SPDX-License-Identifier: MIT
#include "app/settings/player_preferences.h"

#include <algorithm>

#include "core/content/json_file.h"
#include "core/content/save_load.h"
#include "host/base/log.h"

namespace brainory {

// Fills a default-built object from the preferences file, so whatever the read leaves untouched
// keeps its default. ChosenLanguage reads that file anew on each call and lets a code through only
// when Languages lists it; Save writes the whole object back.
PlayerPreferences PlayerPreferences::Load() {
  PlayerPreferences p;
  vornix::json_file::Read(vornix::SaveLoad::PersistentPath(kFileName), p);
  return p;
}

const std::vector<std::string>& PlayerPreferences::Languages() {
  static const std::vector<std::string> languages = {"ru", "en"};
  return languages;
}

std::string PlayerPreferences::ChosenLanguage() {
  std::string chosen = Load().language;
  // An empty code means no choice was made yet, so it returns before the search and logs nothing.
  if (chosen.empty()) return {};
  const auto& offered = Languages();
  if (std::find(offered.begin(), offered.end(), chosen) == offered.end()) {
    host::Log::Warning("PlayerPreferences: the kept interface language \"" + chosen + "\" is not offered; ignored");
    return {};
  }
  return chosen;
}

bool PlayerPreferences::Save() const { return vornix::json_file::Write(vornix::SaveLoad::PersistentPath(kFileName), *this); }

}  // namespace brainory
