#pragma once
#include "core/game/playable_game.h"
#include "core/game/quiz_game_round.h"

namespace vornix::game {

class ScoreStrategy {
 public:
  virtual ~ScoreStrategy() = default;
  virtual int StarsOf(const IPlayableGame& gameSave) const = 0;
  virtual int ScoreOf(const IPlayableGame& gameSave) const = 0;
  virtual int ScoreOf(const IPlayableGame& gameSave, const IPlayableGameRound& gameRound) const = 0;
};

}  // namespace vornix::game
