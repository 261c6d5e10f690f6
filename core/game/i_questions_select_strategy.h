/*
 * Picks questions from a pack for a game without tying callers to the way they are chosen. The
 * three queries share one filter: taxonomy, variant, level index and difficulty. None of them is
 * const, so an implementation may keep state between calls and callers need a strategy they can
 * modify.
 */
#pragma once
#include <memory>
#include <vector>

#include "core/content/q_questions_pack.h"

namespace vornix::game {

class IQuestionsSelectStrategy {
 public:
  virtual ~IQuestionsSelectStrategy() = default;
  virtual std::vector<std::shared_ptr<Question>> GetAllQuestionsByFilter(const QQuestionsPack& questionsPack,
                                                                         const TaxonomyItem& taxonomy, int variant,
                                                                         int levelIndex, int playDifficult) = 0;
  virtual std::vector<std::shared_ptr<Question>> GetQuestions(const QQuestionsPack& questionsPack,
                                                              const TaxonomyItem& taxonomy, int variant,
                                                              int levelIndex, int playDifficult) = 0;
  virtual int GetQuestionsCount(const QQuestionsPack& questionsPack, const TaxonomyItem& taxonomy, int variant,
                                int levelIndex, int playDifficult) = 0;
};

}  // namespace vornix::game
