// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/content/question_pack.h"
#include "host/base/log.h"

using vornix::JsonServerQuestion;
using vornix::JsonServerResponseClass;
using vornix::QuestionPack;

namespace {

std::shared_ptr<JsonServerQuestion> Source(std::string answers, std::string pictures = {}) {
  auto q = std::make_shared<JsonServerQuestion>();
  q->id = 7;
  q->text = "Вопрос?";
  q->answers = std::move(answers);
  q->img_answers = std::move(pictures);
  q->list_tags = "a";
  return q;
}

std::vector<std::pair<std::string, std::string>> Answers(const vornix::Question& q) {
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& a : q.answers) out.emplace_back(a->text, a->imgKey);
  return out;
}

}  // namespace

TEST(PackConversion, AnswersSplitAtBarsBlankOnesDroppedOthersUntrimmed) {
  QuestionPack pack;
  auto q = pack.ConvertFromServerClass({Source("x|| y |")})[0];
  EXPECT_EQ(Answers(*q), (std::vector<std::pair<std::string, std::string>>{{"x", ""}, {" y ", ""}}));
  EXPECT_TRUE(q->answers[0]->isRightAnswer);
  EXPECT_FALSE(q->answers[1]->isRightAnswer);
  EXPECT_EQ(q->answers[1]->id, 1);

  auto mixed = pack.ConvertFromServerClass({Source("a\\b|c|d", "p1.png|p2.png")})[0];
  EXPECT_EQ(Answers(*mixed),
            (std::vector<std::pair<std::string, std::string>>{{"ab", "p1.png"}, {"c", "p2.png"}, {"d", ""}}));

  auto pictures = pack.ConvertFromServerClass({Source("", "p1.png|p2.png")})[0];
  EXPECT_EQ(Answers(*pictures), (std::vector<std::pair<std::string, std::string>>{{"", "p1.png"}, {"", "p2.png"}}));
  EXPECT_TRUE(pack.ConvertFromServerClass({Source("")})[0]->answers.empty());
}

TEST(PackConversion, TextTagsAndLanguage) {
  QuestionPack pack;
  auto src = Source("a|b");
  src->text = " \\\" ";
  src->list_tags = "a||b";
  src->desc = "d";
  src->wiki = "w";
  src->img1 = "i.png";
  src->difficult = 3;
  auto q = pack.ConvertFromServerClass({src})[0];
  EXPECT_EQ(q->text, "\"");
  EXPECT_EQ(q->list_tags, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(q->lang, "ru");
  EXPECT_EQ(q->desc, "d");
  EXPECT_EQ(q->wiki, "w");
  EXPECT_EQ(q->img1, "i.png");
  EXPECT_EQ(q->difficult, 3);
  EXPECT_FALSE(q->v_IsTextAnswers);  // caches start empty

  src->lang = "en";
  pack.mDefaultLanguage = "de";
  EXPECT_EQ(pack.ConvertFromServerClass({src})[0]->lang, "en");
  src->lang = "";
  EXPECT_EQ(pack.ConvertFromServerClass({src})[0]->lang, "de");
  src->list_tags = "";
  EXPECT_TRUE(pack.ConvertFromServerClass({src})[0]->list_tags.empty());
}

TEST(PackConversion, AssignReplacesQuestionsAndTakesTheVersion) {
  JsonServerResponseClass response;
  response.uid = "z1-2026";
  response.date = host::DateTime(2026, 12, 1);
  response.questions = {Source("a|b"), Source("c|d")};
  QuestionPack pack;
  pack.questions.push_back(std::make_shared<vornix::Question>());
  host::LogCapture log;
  pack.Assign(response);
  EXPECT_EQ(pack.uid, "z1-2026");
  EXPECT_EQ(pack.date, response.date);
  EXPECT_EQ(pack.questions.size(), 2u);
  EXPECT_TRUE(log.Contains(">Load from basic questions json data"));
}
