// SPDX-License-Identifier: MIT
#include "core/net/list_question.h"

#include <gtest/gtest.h>

using vornix::server_responses::ListQuestion;
using vornix::server_responses::ListQuestionJson;

namespace {

// Converts list questions as the server sends them into quiz questions and compares the outcome.
// The lines of the body supply the answer texts and the picture list supplies the image keys,
// matched by position; the longer of the two sets the number of answers, and empty strings fill
// the gaps. Answers flattens a converted question into pairs of text and picture, so that a table
// case is compared in one step.
std::vector<std::pair<std::string, std::string>> Answers(const vornix::Question& q) {
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& a : q.answers) out.emplace_back(a->text, a->imgKey);
  return out;
}

}  // namespace

TEST(SessionQuestion, ConvertsBodyLinesAndPictures) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // An empty line in the middle becomes an answer with an empty text, while the line break that
  // ends the body adds none.
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> pictures;
    Pairs answers;
  } cases[] = {
      {"three lines", "A\nB\nC", {}, {{"A", ""}, {"B", ""}, {"C", ""}}},
      {"an empty line stays", "A\n\nB", {}, {{"A", ""}, {"", ""}, {"B", ""}}},
      {"pieces trimmed", "  A \n B\r\n", {}, {{"A", ""}, {"B", ""}}},
      {"pictures only", "", {" p1.png", "p2.png "}, {{"", "p1.png"}, {"", "p2.png"}}},
      {"more texts than pictures", "A\nB\nC", {"p1", "p2"}, {{"A", "p1"}, {"B", "p2"}, {"C", ""}}},
  };
  for (auto& c : cases) {
    ListQuestion lq;
    lq.id = 42;
    lq.title = " Заголовок ";
    lq.body = c.body;
    lq.list_tags = {"x", "y"};
    lq.json = std::make_shared<ListQuestionJson>();
    lq.json->img_answers = c.pictures;
    lq.json->difficult = 2;
    lq.json->img1 = "q.png";
    auto q = lq.Convert();
    EXPECT_EQ(Answers(*q), c.answers) << c.what;
    for (std::size_t i = 0; i < q->answers.size(); i++) {
      EXPECT_EQ(q->answers[i]->id, static_cast<int>(i));
      // The first answer is the right one, so the order of the body's lines carries meaning.
      EXPECT_EQ(q->answers[i]->isRightAnswer, i == 0);
    }
    EXPECT_EQ(q->id, 42);
    EXPECT_EQ(q->text, " Заголовок ");  // taken unchanged
    EXPECT_EQ(q->difficult, 2);
    EXPECT_EQ(q->img1, "q.png");
    EXPECT_EQ(q->list_tags, (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(q->lang.empty());
  }
}

TEST(SessionQuestion, MissingJsonMeansNoPictures) {
  ListQuestion lq;
  lq.body = "A\nB";
  auto q = lq.Convert();
  EXPECT_EQ(q->answers.size(), 2u);
  EXPECT_EQ(q->difficult, 0);
  EXPECT_TRUE(q->img1.empty());
  // An empty body without pictures gives no answers, not one empty answer.
  EXPECT_TRUE(ListQuestion{}.Convert()->answers.empty());
}
