// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/game/brainory_game_save.h"
#include "core/game/level_open_system.h"
#include "core/game/user_data.h"

namespace vornix::game {

// The save routine run once per game over, whatever the result: the level-open system may add
// a level record, the score is added, and the game and any new level record reach the file in
// one save; then a race or bot game's score goes to the leaderboard.
void SaveFinishedGame(const std::shared_ptr<BrainoryGameSave>& record, LevelOpenSystem* levelOpenSystem,
                      UserData& userData, const std::string& leaderboard = {});

// total + score, held at the 32-bit limits.
std::int32_t AddScore(std::int32_t total, std::int32_t score);

}  // namespace vornix::game
