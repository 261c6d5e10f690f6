#pragma once
#include <memory>
#include <vector>

#include "core/game/score_strategy.h"

namespace vornix::game {

// Faster right answers score more: 500 for the answer plus a time bonus of 900 that loses
// about 31 points a second (and goes negative after 29 s). Stars from 4000, 7000, 10000 points.
class QuizScoreStrategy : public ScoreStrategy {
 public:
  const int forCorrectAnswer = 500;
  const int forMinTime = 900;
  const float minusForSecondTime = 31.0344f;

  // Only the quiz game screen's games and QuizGame rounds are accepted; anything else is a
  // programming error (std::invalid_argument "Class '<type>' not Expected").
  int StarsOf(const IPlayableGame& gameSave) const override;
  int ScoreOf(const IPlayableGame& gameSave) const override;
  int ScoreOf(const IPlayableGame& gameSave, const IPlayableGameRound& gameRound) const override;

  int ScoreOfRound(const QuizGameRound& round) const;
  int ScoreOfRounds(const std::vector<std::shared_ptr<QuizGameRound>>& rounds) const;
  static int StarsOfScore(int score);
};

// Halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfToEven(double value);

}  // namespace vornix::game
