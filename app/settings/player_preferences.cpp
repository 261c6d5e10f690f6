#include "app/settings/player_preferences.h"

#include "core/content/json_file.h"
#include "core/content/save_load.h"

namespace brainory {

PlayerPreferences PlayerPreferences::Load() {
  PlayerPreferences p;
  vornix::json_file::Read(vornix::SaveLoad::PersistentPath(kFileName), p);
  return p;
}

bool PlayerPreferences::Save() const { return vornix::json_file::Write(vornix::SaveLoad::PersistentPath(kFileName), *this); }

}  // namespace brainory
