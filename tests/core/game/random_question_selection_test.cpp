// SPDX-License-Identifier: MIT
#include "core/game/random_question_selection.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/content_fixtures.h"

using namespace vornix;
using namespace vornix::game;

namespace {

// 4 picture questions, 3 text-answer questions (one with a 4-character text), all tagged "c".
std::shared_ptr<QuestionPack> MixedPack() {
  // Ids 10 to 13 have picture answers, 20 to 22 text answers. Question 30 carries another tag and
  // must not appear for category "c" under any variant.
  auto pack = std::make_shared<QuestionPack>();
  for (int i = 0; i < 4; i++)
    pack->questions.push_back(fixtures::PictureQuestion(10 + i, "Где флаг?", {"a.png", "b.png", "c.png"}, {"c"}));
  pack->questions.push_back(fixtures::TextQuestion(20, "Столица Франции?", {"Париж", "Лион"}, {"c"}));
  pack->questions.push_back(fixtures::TextQuestion(21, "Кит?", {"Да", "Нет"}, {"c"}));
  pack->questions.push_back(fixtures::TextQuestion(22, "Столица Италии?", {"Рим", "Милан"}, {"c"}));
  pack->questions.push_back(fixtures::TextQuestion(30, "Другая категория", {"a", "b"}, {"other"}));
  return pack;
}

// Gives the ids sorted and without duplicates, so comparisons ignore draw order, and a size equal
// to the number of questions drawn proves there were no repeats.
std::set<int> Ids(const std::vector<std::shared_ptr<Question>>& qs) {
  std::set<int> ids;
  for (auto& q : qs) ids.insert(q->id);
  return ids;
}

}  // namespace

// Variant 0 keeps picture answers, 2 keeps text answers, 1 keeps the text ones except question 21,
// and 7 keeps the whole category.
TEST(Selection, VariantsFilterTheCategoryQuestions) {
  auto pack = MixedPack();
  auto tax = fixtures::Category("c", {"c"});
  RandomQuestionSelection s;
  struct Case {
    int variant;
    std::set<int> ids;
  } cases[] = {{0, {10, 11, 12, 13}},
               {1, {20, 22}},  // picture answers have nothing to spell
               {2, {20, 21, 22}},
               {7, {10, 11, 12, 13, 20, 21, 22}}};
  for (auto& c : cases) {
    EXPECT_EQ(Ids(s.GetAllQuestionsByFilter(*pack, *tax, c.variant, 3, 2)), c.ids) << c.variant;
    // The count must match the filtered list although the last two arguments differ between the
    // calls, so those values do not change which questions qualify here.
    EXPECT_EQ(s.GetQuestionsCount(*pack, *tax, c.variant, 0, 0), static_cast<int>(c.ids.size()));
  }
}

TEST(Selection, DrawsQcountWithoutRepeatsOrAllWhenFewer) {
  auto pack = fixtures::PackOf(40);
  auto tax = fixtures::Category("c", {"t"});
  tax->qcount = 15;
  RandomQuestionSelection s;
  auto game = s.GetQuestions(*pack, *tax, 2, 0, 0);
  EXPECT_EQ(game.size(), 15u);
  EXPECT_EQ(Ids(game).size(), 15u);
  // Compares pointers: the drawn questions are the pack's own objects, not copies.
  for (auto& q : game) EXPECT_NE(std::find(pack->questions.begin(), pack->questions.end(), q), pack->questions.end());

  tax->qcount = 100;
  // Asking for 100 from 40 gives all 40 once; a tag that no question carries gives an empty list
  // rather than an error.
  EXPECT_EQ(Ids(s.GetQuestions(*pack, *tax, 2, 0, 0)).size(), 40u);
  EXPECT_TRUE(s.GetQuestions(*pack, *fixtures::Category("none", {"missing"}), 2, 0, 0).empty());
}

// The shuffle changes the answers inside the pack's question itself, so q shows the new order
// without looking at the returned list.
TEST(Selection, ChosenQuestionsKeepTheirAnswersInANewOrder) {
  auto pack = fixtures::PackOf(1);
  auto q = pack->questions[0];
  auto before = q->answers;
  auto tax = fixtures::Category("c", {"t"});
  RandomQuestionSelection s;
  bool reordered = false;
  // A shuffle may happen to leave the order as it was, so up to 20 draws are allowed before the
  // test concludes that nothing is reordered.
  for (int i = 0; i < 20 && !reordered; i++) {
    auto chosen = s.GetQuestions(*pack, *tax, 2, 0, 0);
    ASSERT_EQ(chosen[0], q);
    reordered = q->answers != before;
    std::set<QuestionAnswer*> same;
    for (auto& a : q->answers) same.insert(a.get());
    for (auto& a : before) EXPECT_TRUE(same.count(a.get()));
    // The right answer is still the same object after moving, so it must not be looked up by its
    // old position.
    EXPECT_EQ(q->RightAnswer(), before[0]);
  }
  EXPECT_TRUE(reordered);
}
