// SPDX-License-Identifier: MIT
#pragma once
// What a game and one round earn: the score and the stars of a game, the score of one round
// (a round need not belong to a game: bots score imitated ones).
#include "core/game/quiz_game.h"
#include "core/game/quiz_game_round.h"

namespace vornix::game {

class ScoreStrategy {
 public:
  virtual ~ScoreStrategy() = default;
  virtual int StarsOf(const QuizGame& game) const = 0;
  virtual int ScoreOf(const QuizGame& game) const = 0;
  virtual int ScoreOf(const QuizGameRound& round) const = 0;
};

}  // namespace vornix::game
