/*
 * Chooses the questions for one level of a category. The category's questions are narrowed to
 * those that suit the variant, a draw that depends on the level index takes its set from them, and
 * the answers of the drawn questions are shuffled. The count is taken from the candidates before
 * the draw. No state is kept here between calls.
 */
#include "core/game/questions_select_strategy_default.h"

#include "core/game/level_difficulty.h"
#include "core/game/q_ex_question.h"

namespace vornix::game {

std::vector<std::shared_ptr<Question>> QuestionsSelectStrategyDefault::GetAllQuestionsByFilter(
    const QQuestionsPack& questionsPack, const TaxonomyItem& taxonomy, int variant, int, int) {
  // The two unnamed parameters, level index and difficulty, have no effect on which questions
  // qualify.
  auto filter = QEx_Question::FilterByVariant(variant);
  std::vector<std::shared_ptr<Question>> result;
  for (auto& q : questionsPack.QuestionsByTax(taxonomy))
    if (filter(*q)) result.push_back(q);
  return result;
}

std::vector<std::shared_ptr<Question>> QuestionsSelectStrategyDefault::GetQuestions(const QQuestionsPack& questionsPack,
                                                                                    const TaxonomyItem& taxonomy,
                                                                                    int variant, int levelIndex,
                                                                                    int playDifficult) {
  auto chosen = DrawForLevel(GetAllQuestionsByFilter(questionsPack, taxonomy, variant, levelIndex, playDifficult),
                             levelIndex, taxonomy.qcount);
  // Works through the shared pointers, so the question objects themselves are reordered, not
  // copies made here.
  for (auto& q : chosen) q->ShuffleAnswers();
  return chosen;
}

int QuestionsSelectStrategyDefault::GetQuestionsCount(const QQuestionsPack& questionsPack, const TaxonomyItem& taxonomy,
                                                      int variant, int levelIndex, int playDifficult) {
  return static_cast<int>(GetAllQuestionsByFilter(questionsPack, taxonomy, variant, levelIndex, playDifficult).size());
}

}  // namespace vornix::game
