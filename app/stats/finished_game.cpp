// SPDX-License-Identifier: MIT
#include "app/stats/finished_game.h"

#include "core/game/quiz_score_strategy.h"
#include "host/base/guid.h"

namespace brainory {

using namespace vornix::game;

// Builds a save record from bare round results by laying the played rounds end to end from the
// present moment, so the end time is the start plus their seconds. The finished list then yields
// the score, and the score the stars.
std::shared_ptr<BrainoryGameSave> FinishedGame(std::shared_ptr<vornix::TaxonomyItem> category,
                                                  const std::vector<PlayedRound>& rounds, GameOverType result,
                                                  int variant, GameMode mode, int levelIndex,
                                                  const std::vector<std::shared_ptr<vornix::Question>>& questions) {
  host::DateTime start = host::DateTime::Now();
  host::DateTime at = start;
  std::vector<std::shared_ptr<QuizGameRound>> list;
  int hearts = category && category->hearts > 0 ? category->hearts : 0;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    auto r = std::make_shared<QuizGameRound>();
    if (!questions.empty()) r->question = questions[i % questions.size()];
    // An unreached round stays in the list but takes no time and costs no heart.
    if (rounds[i].result != AnswerResult::DID_NOT_ANSWER) {
      r->startTime = at;
      r->duration = host::TimeSpan::FromSeconds(rounds[i].seconds);
      at = at + r->duration;
      r->endTime = at;
      r->answerResult = rounds[i].result;
      // Picks the first answer whose correctness matches the result; a timeout has none.
      if (r->question && rounds[i].result != AnswerResult::TIMEOUT)
        for (auto& a : r->question->answers)
          if (a && a->isRightAnswer == (rounds[i].result == AnswerResult::CORRECT_ANSWER)) {
            r->questionAnswer = a;
            break;
          }
      // Timeouts cost a heart too: from 3, wrong, timeout, correct leaves 1.
      if (rounds[i].result != AnswerResult::CORRECT_ANSWER && hearts > 0) hearts--;
    }
    list.push_back(std::move(r));
  }
  QuizScoreStrategy strategy;
  // Scoring has to precede the return, which moves the list away.
  int score = strategy.ScoreOfRounds(list);
  return std::make_shared<BrainoryGameSave>(host::Guid::NewGuid().ToString(), std::move(category), std::move(list), start, at,
                                               hearts, result, score, levelIndex, QuizScoreStrategy::StarsOfScore(score),
                                               variant, mode == GameMode::Race, mode == GameMode::Bots);
}

}  // namespace brainory
