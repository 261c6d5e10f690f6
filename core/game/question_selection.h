// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "core/content/question_pack.h"

namespace vornix::game {

// Splits the choice into the candidates, the questions drawn for one level, and a count. Questions
// are returned as shared pointers, so a change made through them is seen by every other holder of
// the same question.
class QuestionSelection {
 public:
  virtual ~QuestionSelection() = default;
  virtual std::vector<std::shared_ptr<Question>> GetAllQuestionsByFilter(const QuestionPack& questionsPack,
                                                                         const TaxonomyItem& taxonomy, int variant,
                                                                         int levelIndex, int playDifficult) = 0;
  virtual std::vector<std::shared_ptr<Question>> GetQuestions(const QuestionPack& questionsPack,
                                                              const TaxonomyItem& taxonomy, int variant,
                                                              int levelIndex, int playDifficult) = 0;
  // In RandomQuestionSelection this counts the candidates before the draw, so it can be larger
  // than taxonomy.qcount.
  virtual int GetQuestionsCount(const QuestionPack& questionsPack, const TaxonomyItem& taxonomy, int variant,
                                int levelIndex, int playDifficult) = 0;
};

}  // namespace vornix::game
