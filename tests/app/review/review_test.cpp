// SPDX-License-Identifier: MIT
// The review of a finished game, question by question, from its rounds.
#include "app/review/game_review.h"

#include <gtest/gtest.h>

#include "core/services/language.h"
#include "host/scene/assets.h"
#include "tests/support/paths.h"

namespace {

using brainory::GivenText;
using brainory::ReviewMark;
using brainory::ReviewOfGame;
using vornix::game::AnswerResult;

// Builds a question whose right answer is always answers[0] and whose wrong one is answers[1]; the
// tests pick the player's answer by these positions, so swapping the pairs in the loop would turn
// right answers into wrong ones.
std::shared_ptr<vornix::Question> Asking(int id, const std::string& text, const std::string& right, const std::string& wrong) {
  auto q = std::make_shared<vornix::Question>();
  q->id = id;
  q->text = text;
  for (const auto& [answer, isRight] : {std::pair{right, true}, std::pair{wrong, false}}) {
    auto a = std::make_shared<vornix::QuestionAnswer>();
    a->text = answer;
    a->isRightAnswer = isRight;
    q->answers.push_back(a);
  }
  return q;
}

class Review : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Assets::SetRoot(fixtures::AssetsDir());
    vornix::Texts::Reset();
  }
  // Texts are reset on both sides of a test, so that text state set in one is not carried into the
  // next.
  void TearDown() override { vornix::Texts::Reset(); }

  // A round played to its end, or only started (the game ended in it) when `ended` is false.
  void Round(AnswerResult result, std::shared_ptr<vornix::Question> q, std::shared_ptr<vornix::QuestionAnswer> given,
             bool ended = true) {
    auto round = std::make_shared<vornix::game::QuizGameRound>();
    round->Start();
    // Both pointers are by-value copies, so moving them leaves the caller's question and answers
    // usable afterwards. With `ended` false they are dropped unused, which is why such a round is
    // added with nulls.
    if (ended) round->End(host::TimeSpan::FromSeconds(4), result, std::move(q), std::move(given));
    game.rounds.push_back(round);
  }

  // Filled by Round in call order, which is the order of the review; gtest builds a new fixture
  // for each test, so it starts empty.
  vornix::game::QuizGameSave game;
};

TEST_F(Review, ListsEachQuestionWithThePlayersAnswerAndTheRightOne) {
  auto canberra = Asking(11, "Столица Австралии?", "Канберра", "Сидней");
  auto ottawa = Asking(12, "Столица Канады?", "Оттава", "Торонто");
  auto tokyo = Asking(13, "Столица Японии?", "Токио", "Осака");
  auto lima = Asking(14, "Столица Перу?", "Лима", "Куско");
  auto rome = Asking(15, "Столица Италии?", "Рим", "Милан");
  // No round holds this question: the review can take it only from the list passed in, where it
  // stands sixth, like its round.
  auto cut = Asking(16, "Столица Чили?", "Сантьяго", "Вальпараисо");
  auto unreached = Asking(17, "Столица Кении?", "Найроби", "Момбаса");
  Round(AnswerResult::CORRECT_ANSWER, canberra, canberra->answers[0]);
  Round(AnswerResult::INCORRECT, ottawa, ottawa->answers[1]);
  Round(AnswerResult::TIMEOUT, tokyo, nullptr);
  // On the letter board: a wrong word spelled, then the time ran out; then a word spelled right.
  Round(AnswerResult::TIMEOUT, lima, nullptr);
  Round(AnswerResult::CORRECT_ANSWER, rome, rome->answers[0]);
  // The game ended in this round (the window was minimised): the round keeps no question.
  Round(AnswerResult::DID_NOT_ANSWER, nullptr, nullptr, false);
  game.rounds.push_back(std::make_shared<vornix::game::QuizGameRound>());  // never reached

  // The spelled words are keyed by round index from 0: key 3 is the fourth round, lima, whose
  // timeout shows "КУСКО". Key 4 is rome, where the given answer "Рим" is expected rather than the
  // spelled "РИМ".
  auto items = ReviewOfGame(game, {canberra, ottawa, tokyo, lima, rome, cut, unreached}, {{3, "КУСКО"}, {4, "РИМ"}});

  struct Expected {
    int number;
    int questionId;
    ReviewMark mark;
    std::string given, right;
  };
  const Expected expected[] = {
      {1, 11, ReviewMark::Right, "Канберра", "Канберра"},
      {2, 12, ReviewMark::Wrong, "Торонто", "Оттава"},
      {3, 13, ReviewMark::Timeout, "Время вышло", "Токио"},
      {4, 14, ReviewMark::Timeout, "Время вышло, собрано: КУСКО", "Лима"},
      {5, 15, ReviewMark::Right, "Рим", "Рим"},
      {6, 16, ReviewMark::NoAnswer, "Ответа нет", "Сантьяго"},
  };
  // Seven rounds give six items, as the one never started is left out. The assertion also keeps
  // the loop from indexing past `expected`.
  ASSERT_EQ(items.size(), std::size(expected));
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].number, expected[i].number);
    // The total still counts the unreached question, so it is 7 beside six items.
    EXPECT_EQ(items[i].of, 7);
    ASSERT_TRUE(items[i].question);
    EXPECT_EQ(items[i].question->id, expected[i].questionId);
    EXPECT_EQ(items[i].mark, expected[i].mark);
    EXPECT_EQ(GivenText(items[i]), expected[i].given);
    ASSERT_TRUE(items[i].right);
    EXPECT_EQ(items[i].right->text, expected[i].right);
  }
}

TEST_F(Review, APictureAnswerHasNoTextToShowAndAGameWithoutRoundsNoQuestions) {
  auto q = std::make_shared<vornix::Question>();
  q->text = "Где флаг Перу?";
  auto picture = std::make_shared<vornix::QuestionAnswer>();
  // The answer's text stays empty, so only the picture key identifies it.
  picture->imgKey = "flag_pe.png";
  picture->isRightAnswer = true;
  q->answers = {picture};
  Round(AnswerResult::CORRECT_ANSWER, q, picture);
  // Called without a question list, the review relies on the question kept by the ended round.
  auto items = ReviewOfGame(game);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(GivenText(items[0]), "") << "its picture shows instead";
  EXPECT_EQ(items[0].given->imgKey, "flag_pe.png");

  EXPECT_TRUE(ReviewOfGame(vornix::game::QuizGameSave{}).empty());
}

}  // namespace
