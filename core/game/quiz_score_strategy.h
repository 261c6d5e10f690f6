// SPDX-License-Identifier: MIT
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

  // The sum of the game's round scores, and its stars from that sum.
  int StarsOf(const QuizGame& game) const override;
  int ScoreOf(const QuizGame& game) const override;
  int ScoreOf(const QuizGameRound& round) const override { return ScoreOfRound(round); }

  int ScoreOfRound(const QuizGameRound& round) const;
  int ScoreOfRounds(const std::vector<std::shared_ptr<QuizGameRound>>& rounds) const;
  static int StarsOfScore(int score);
};

// Halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfToEven(double value);

}  // namespace vornix::game
