// SPDX-License-Identifier: MIT
#pragma once
#include "core/game/question_selection.h"

namespace vornix::game {

// Every level of a category draws qcount questions at random from the category's questions
// that suit the variant, easy ones more often at the first levels and hard ones at the last
// (level_difficulty.h).
class RandomQuestionSelection : public QuestionSelection {
 public:
  std::vector<std::shared_ptr<Question>> GetAllQuestionsByFilter(const QuestionPack& questionsPack,
                                                                 const TaxonomyItem& taxonomy, int variant,
                                                                 int levelIndex, int playDifficult) override;
  // The chosen questions' answers are shuffled in place: the records are the pack's own.
  std::vector<std::shared_ptr<Question>> GetQuestions(const QuestionPack& questionsPack,
                                                      const TaxonomyItem& taxonomy, int variant, int levelIndex,
                                                      int playDifficult) override;
  int GetQuestionsCount(const QuestionPack& questionsPack, const TaxonomyItem& taxonomy, int variant,
                        int levelIndex, int playDifficult) override;
};

}  // namespace vornix::game
