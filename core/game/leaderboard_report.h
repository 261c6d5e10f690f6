// SPDX-License-Identifier: MIT
#pragma once
// A finished race or bot game's score goes to the game's Play Games leaderboard, when the
// player is signed in to the engine's social platform. Single-player games are never reported.
#include <string>

#include "core/game/brainory_game_save.h"

namespace vornix::game {

// The record's own score (not the player's total) to that leaderboard; the outcome is logged.
void ReportToLeaderboard(const BrainoryGameSave& record, const std::string& leaderboard);

}  // namespace vornix::game
