// SPDX-License-Identifier: MIT
#include "core/game/quiz_score_strategy.h"

#include <cmath>

#include "core/game/quiz_game.h"

namespace vornix::game {

double RoundHalfToEven(double value) {
  double lower = std::floor(value);
  double diff = value - lower;
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1;
  // An exact half goes to the even side: 2.5 has lower 2, which is even, and gives 2; -2.5 has
  // lower -3, which is odd, and gives -2.
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

int QuizScoreStrategy::ScoreOfRound(const QuizGameRound& round) const {
  if (round.answerResult != AnswerResult::CORRECT_ANSWER) return 0;
  double t = round.duration.TotalSeconds();
  // A right answer after 10 s: 900 - 310.344 = 589.656, rounded to 590, so the round scores 1090.
  // After 50 s the bonus is -652 and the round scores -152.
  double bonus = forMinTime - t * static_cast<double>(minusForSecondTime);
  return forCorrectAnswer + static_cast<int>(RoundHalfToEven(bonus));
}

int QuizScoreStrategy::ScoreOfRounds(const std::vector<std::shared_ptr<QuizGameRound>>& rounds) const {
  int sum = 0;
  for (auto& round : rounds)
    if (round) sum += ScoreOfRound(*round);
  return sum;
}

int QuizScoreStrategy::StarsOfScore(int score) {
  // Highest threshold first, since the first match returns. A round gives at most 1400, so three
  // stars take at least 8 right answers.
  if (score >= 10000) return 3;
  if (score >= 7000) return 2;
  if (score >= 4000) return 1;
  return 0;
}

int QuizScoreStrategy::StarsOf(const QuizGame& game) const { return StarsOfScore(ScoreOf(game)); }

int QuizScoreStrategy::ScoreOf(const QuizGame& game) const { return ScoreOfRounds(game.rounds); }

}  // namespace vornix::game
