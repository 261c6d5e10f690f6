/*
 * Lets callers rate a whole game in stars or points, or a single round in points, without
 * depending on the scoring rule.
 */
#pragma once
#include "core/game/i_playable_game.h"
#include "core/game/quiz_game_round.h"

namespace vornix::game {

class ICalcScoreStrategy {
 public:
  virtual ~ICalcScoreStrategy() = default;
  virtual int GetStarsRecived(const IPlayableGame& gameSave) const = 0;
  virtual int GetScoreRecived(const IPlayableGame& gameSave) const = 0;
  virtual int GetScoreRecived(const IPlayableGame& gameSave, const IPlayableGameRound& gameRound) const = 0;
};

}  // namespace vornix::game
