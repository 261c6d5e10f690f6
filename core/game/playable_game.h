#pragma once
#include <string>

namespace vornix::game {

class QuizGame;

// A game the score strategy can rate.
class IPlayableGame {
 public:
  virtual ~IPlayableGame() = default;
  virtual std::string guid() const = 0;
};

// A playable game whose rounds are those of its current QuizGame (the quiz game screen).
class IQuizGamePlayable : public IPlayableGame {
 public:
  virtual const QuizGame* CurrentQuizGame() const = 0;
};

}  // namespace vornix::game
