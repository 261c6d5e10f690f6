// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/content/question_pack.h"
#include "core/content/taxonomy_pack.h"
#include "host/base/log.h"
#include "tests/support/content_fixtures.h"

using fixtures::Category;
using fixtures::PictureQuestion;
using fixtures::TextQuestion;
using vornix::QuestionPack;
using vornix::TaxonomyPack;
using vornix::TaxonomyItem;

// Each row gives a category's tag rules, a question's tags and whether the question belongs. A
// question with only "b" fails a category asking for "a" and "b", but passes once orTags is set.
// An excluded tag decides against the question even when the required ones are present: "a" and
// "x" fail with "a" required and "x" excluded.
TEST(TagFilter, AndOrNotRules) {
  struct Case {
    const char* what;
    std::vector<std::string> tagsAnd, tagsNot;
    bool orTags;
    std::vector<std::string> questionTags;
    bool belongs;
  } cases[] = {
      {"no tags on the category admit all", {}, {}, false, {"x"}, true},
      {"untagged question, only tags_not", {}, {"x"}, false, {}, true},
      {"untagged question, tags_and", {"a"}, {}, false, {}, false},
      {"and needs every tag", {"a", "b"}, {}, false, {"b"}, false},
      {"and with all tags", {"a", "b"}, {}, false, {"b", "a", "c"}, true},
      {"or needs one tag", {"a", "b"}, {}, true, {"b"}, true},
      {"or with none", {"a", "b"}, {}, true, {"c"}, false},
      {"not wins over and", {"a"}, {"x"}, false, {"a", "x"}, false},
      {"not alone excludes", {}, {"x"}, false, {"x"}, false},
      {"case matters", {"A"}, {}, false, {"a"}, false},
      {"duplicates play no role", {"a", "a"}, {}, false, {"a"}, true},
  };
  for (auto& c : cases) {
    auto tax = Category("c", c.tagsAnd, c.tagsNot, c.orTags);
    auto q = TextQuestion(1, "text", {"a"}, c.questionTags);
    EXPECT_EQ(QuestionPack::QuestionValidTaxonomy(*tax, *q), c.belongs) << c.what;
  }
}

TEST(QuestionsPack, QueriesShareThePackRecordsInPackOrder) {
  QuestionPack pack;
  pack.questions = {TextQuestion(1, "q1", {"a"}, {"geo"}), TextQuestion(2, "q2", {"a"}, {"art"}),
                    TextQuestion(3, "q3", {"a"}, {"geo", "art"})};
  // A category without tags admits every question, so it counts the whole pack.
  auto everything = Category("all");
  EXPECT_EQ(pack.CountQuestionsByTax(*everything), 3);
  auto geo = pack.QuestionsByTax(*Category("geo", {"geo"}));
  ASSERT_EQ(geo.size(), 2u);
  // Pointers are compared: a query returns the pack's own records, so changing a question in the
  // result changes it in the pack too.
  EXPECT_EQ(geo[0], pack.questions[0]);
  EXPECT_EQ(geo[1], pack.questions[2]);

  QuestionPack other;
  other.uid = "keep";
  host::LogCapture log;
  other.Assign(pack);
  // Assign() takes over the questions but not the uid, unlike the taxonomy pack further down,
  // which takes both uid and date.
  EXPECT_EQ(other.uid, "keep");
  EXPECT_EQ(other.questions[1], pack.questions[1]);
  EXPECT_TRUE(log.Contains(">Load from basic questions json data"));
}

TEST(Question, FlagsAtTheirBoundariesAndCachedOnFirstRead) {
  // The limit lies between 4 and 5 characters and counts letters, not bytes: this four-letter word
  // already takes 8 bytes in UTF-8.
  EXPECT_FALSE(TextQuestion(1, "Баку", {"a", "b"})->IsTextQuestion());  // 4 characters
  EXPECT_TRUE(TextQuestion(1, "Париж", {"a", "b"})->IsTextQuestion());
  EXPECT_FALSE(PictureQuestion(1, "q", {"one.png"})->IsImagesAnswers());
  EXPECT_TRUE(PictureQuestion(1, "q", {"one.png", "two.png"})->IsImagesAnswers());
  EXPECT_FALSE(TextQuestion(1, "q", {"only"})->IsTextAnswers());

  auto q = TextQuestion(1, "q", {"a", "b"});
  EXPECT_TRUE(q->IsTextAnswers());
  // The flag is worked out on the first read and then kept, so it stays true after the answers are
  // gone. Code that edits a question has to do so before anyone reads its flags.
  q->answers.clear();
  EXPECT_TRUE(q->IsTextAnswers());
  EXPECT_EQ(q->v_IsTextAnswers, true);

  auto e = TextQuestion(1, "q", {"a"});
  EXPECT_FALSE(e->IsHaveExplanation());
  // A second question is used because flags are kept once read; its wiki is set before the first
  // read.
  auto w = TextQuestion(2, "q", {"a"});
  w->wiki = "https://ru.wikipedia.org/";
  EXPECT_TRUE(w->IsHaveExplanation());
  EXPECT_FALSE(w->IsImageQuestion());
}

TEST(Question, ShuffleAnswersKeepsTheAnswersAndTheRightOne) {
  auto q = TextQuestion(1, "q", {"r", "w1", "w2", "w3"});
  auto before = q->answers;
  auto right = q->RightAnswer();
  q->ShuffleAnswers();
  ASSERT_EQ(q->answers.size(), 4u);
  // Four answers afterwards, with each of the four old ones among them, make a reordering. The
  // order itself is not checked, since a shuffle may happen to leave it unchanged.
  for (auto& a : before) EXPECT_NE(std::find(q->answers.begin(), q->answers.end(), a), q->answers.end());
  EXPECT_EQ(q->RightAnswer(), right);
  EXPECT_TRUE(right->isRightAnswer);
}

namespace {

// The defaults describe a valid id of 0 and a parentId of -1, the value that stands for no parent.
std::shared_ptr<TaxonomyItem> Item(std::string name, int time, bool sub, int id = 0, int parentId = -1) {
  auto t = std::make_shared<TaxonomyItem>();
  t->name = std::move(name);
  t->time = time;
  t->sub = sub;
  t->id = id;
  t->parentId = parentId;
  return t;
}

}  // namespace

TEST(TaxonomyPack, AssignDropsInvalidItemsAndRenumbersChildren) {
  TaxonomyPack loaded;
  loaded.uid = "cat-1";
  loaded.date = host::DateTime(2026, 1, 2);
  loaded.items = {
      Item("orphan child", 20, true, 0, 77),  // before any top-level item: keeps its parentId
      Item("Geo", 20, false),
      Item("time one", 1, true),              // dropped: time must exceed 1
      Item("Capitals", 20, true, 5),
      Item("", 20, false),                    // dropped: no name
      Item("disabled", 20, false, -1),        // dropped: negative id
      Item("Art", 15, false, 9),
      Item("Painting", 15, true, 3, 42),      // parentId from the renumbering, not the file
  };
  TaxonomyPack pack;
  // Eight items go in and three are dropped, leaving five with ids equal to their positions. A sub
  // item takes the new id of the last top-level item before it: "Painting" comes with parent 42
  // and ends with 3, the new id of "Art". With no top-level item before it, the orphan keeps 77.
  pack.Assign(loaded);
  EXPECT_EQ(pack.uid, "cat-1");
  EXPECT_EQ(pack.date, loaded.date);
  ASSERT_EQ(pack.NamesAsArray(), (std::vector<std::string>{"orphan child", "Geo", "Capitals", "Art", "Painting"}));
  for (int i = 0; i < 5; i++) EXPECT_EQ(pack.items[i]->id, i);
  EXPECT_EQ(pack.items[0]->parentId, 77);
  EXPECT_EQ(pack.items[1]->parentId, -1);
  EXPECT_EQ(pack.items[2]->parentId, 1);
  EXPECT_EQ(pack.items[4]->parentId, 3);

  // Parent() and Children() look up ids within the pack they are given, so they depend on the
  // renumbering done by Assign().
  EXPECT_EQ(pack.items[2]->Parent(pack), pack.items[1]);
  EXPECT_EQ(pack.items[1]->Parent(pack), nullptr);
  auto children = pack.items[3]->Children(pack);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0]->name, "Painting");
  EXPECT_TRUE(pack.items[1]->HasChildren(pack));
  EXPECT_FALSE(pack.items[2]->HasChildren(pack));
}

TEST(TaxonomyPack, ValidityRule) {
  // This row sits on the edge of the rule: a time of 2 and an id of 0 are the smallest accepted.
  // The rows below break one condition each: time, name, then id.
  EXPECT_TRUE(TaxonomyPack::IsValidItem(*Item("a", 2, false)));
  EXPECT_FALSE(TaxonomyPack::IsValidItem(*Item("a", 1, false)));
  EXPECT_FALSE(TaxonomyPack::IsValidItem(*Item("", 20, false)));
  EXPECT_FALSE(TaxonomyPack::IsValidItem(*Item("a", 20, false, -1)));
}
