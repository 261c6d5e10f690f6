// SPDX-License-Identifier: MIT
#include "core/game/user_data.h"

#include "core/content/save_load.h"

namespace vornix::game {

// Derives the play statistics from the games list on each call, with nothing cached, and changes
// memory before writing the whole object out through SaveLoad.
int UserData::GameWins() const {
  int n = 0;
  for (auto& g : games) n += g && g->Result == GameOverType::COMPLETE;
  return n;
}

// Any entry that is not COMPLETE counts here: 5 entries with 2 COMPLETE give 3.
int UserData::GameFails() const { return PlayedGames() - GameWins(); }

host::TimeSpan UserData::PlayedTime() const {
  host::TimeSpan total;
  for (auto& g : games) {
    if (!g) continue;
    // Null rounds are skipped, so they add no time.
    for (auto& r : g->rounds)
      if (r) total += r->duration;
  }
  return total;
}

void UserData::Save() const { SaveLoad::SaveUserData(*this); }

void UserData::AppendGameAndSave(std::shared_ptr<BrainoryGameSave> game) {
  games.push_back(std::move(game));
  Save();
}

void UserData::ClearProgress() {
  m_levels.clear();
  Save();
}

}  // namespace vornix::game
