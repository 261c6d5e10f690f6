// SPDX-License-Identifier: MIT
#pragma once
// The player's progress: total score, the music setting, every finished game and the
// opened-level records. Kept in "userData.gd" in the persistent folder.
#include <memory>
#include <string_view>
#include <vector>

#include "core/game/brainory_game_save.h"
#include "core/game/opened_level.h"
#include "host/base/date_time.h"

namespace vornix::game {

class UserData {
 public:
  static constexpr std::string_view kTypeName = "Vornix.Game.UserData";

  std::int32_t Score = 0;
  bool playGameMusic = false;
  std::vector<std::shared_ptr<BrainoryGameSave>> games;  // oldest first
  std::vector<std::shared_ptr<OpenedLevel>> m_levels;

  int PlayedGames() const { return static_cast<int>(games.size()); }
  int GameWins() const;
  int GameFails() const;
  // Time spent inside rounds over every recorded game.
  host::TimeSpan PlayedTime() const;

  // The level list itself, sharing ownership with the user data: the level-open system works on
  // this very list, so its records are saved with the user data.
  static std::shared_ptr<std::vector<std::shared_ptr<OpenedLevel>>> Levels(const std::shared_ptr<UserData>& userData) {
    return {userData, &userData->m_levels};
  }

  void Save() const;
  void AppendGameAndSave(std::shared_ptr<BrainoryGameSave> game);
  // Forgets the opened levels (the list object stays the same); score and games stay.
  void ClearProgress();

  template <class V>
  void Visit(V& v) {
    v("Score", Score);
    v("playGameMusic", playGameMusic);
    v("games", games);
    v("m_levels", m_levels);
  }
};

}  // namespace vornix::game
