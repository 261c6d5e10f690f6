// SPDX-License-Identifier: MIT
#include "core/game/random_question_selection.h"

#include "core/game/level_difficulty.h"
#include "core/game/question_filter.h"

namespace vornix::game {

// Keeps the order in which the pack lists the category's questions. The level index and difficulty
// are left unnamed because they do not narrow the candidates; the level matters only in the draw.
std::vector<std::shared_ptr<Question>> RandomQuestionSelection::GetAllQuestionsByFilter(
    const QuestionPack& questionsPack, const TaxonomyItem& taxonomy, int variant, int, int) {
  auto filter = QuestionFilter::FilterByVariant(variant);
  std::vector<std::shared_ptr<Question>> result;
  // Each entry is dereferenced for the filter, so the pack must not list null questions.
  for (auto& q : questionsPack.QuestionsByTax(taxonomy))
    if (filter(*q)) result.push_back(q);
  return result;
}

std::vector<std::shared_ptr<Question>> RandomQuestionSelection::GetQuestions(const QuestionPack& questionsPack,
                                                                                    const TaxonomyItem& taxonomy,
                                                                                    int variant, int levelIndex,
                                                                                    int playDifficult) {
  // The draw sees only questions that suit the variant, so a question of the wrong kind cannot
  // take one of the qcount places.
  auto chosen = DrawForLevel(GetAllQuestionsByFilter(questionsPack, taxonomy, variant, levelIndex, playDifficult),
                             levelIndex, taxonomy.qcount);
  for (auto& q : chosen) q->ShuffleAnswers();
  return chosen;
}

int RandomQuestionSelection::GetQuestionsCount(const QuestionPack& questionsPack, const TaxonomyItem& taxonomy,
                                                      int variant, int levelIndex, int playDifficult) {
  // Builds the full candidate list just to measure it, and ignores qcount: 30 suitable questions
  // with a qcount of 10 give 30.
  return static_cast<int>(GetAllQuestionsByFilter(questionsPack, taxonomy, variant, levelIndex, playDifficult).size());
}

}  // namespace vornix::game
