// SPDX-License-Identifier: MIT
#pragma once
// A finished game's save record as the save script makes it (score and stars from the score
// strategy), built from the rounds' results: for sample screens, tests and benchmarks.
#include <memory>
#include <vector>

#include "app/stats/player_stats.h"
#include "core/game/brainory_game_save.h"

namespace brainory {

struct PlayedRound {
  vornix::game::AnswerResult result;
  double seconds;  // 0 for a round never reached
};

// Round i asks questions[i % size] when questions are given.
std::shared_ptr<vornix::game::BrainoryGameSave> FinishedGame(
    std::shared_ptr<vornix::TaxonomyItem> category, const std::vector<PlayedRound>& rounds,
    vornix::game::GameOverType result, int variant, GameMode mode = GameMode::Single, int levelIndex = 0,
    const std::vector<std::shared_ptr<vornix::Question>>& questions = {});

}  // namespace brainory
