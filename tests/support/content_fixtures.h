// SPDX-License-Identifier: MIT
#pragma once
// Small builders for questions and categories in tests.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/content/question_pack.h"
#include "core/content/taxonomy_pack.h"

namespace fixtures {

// Text answers, the first one right.
inline std::shared_ptr<vornix::Question> TextQuestion(int id, std::string text, std::vector<std::string> answers,
                                                      std::vector<std::string> tags = {}) {
  auto q = std::make_shared<vornix::Question>();
  q->id = id;
  q->text = std::move(text);
  q->list_tags = std::move(tags);
  // An answer's id is its position from 0, so the right answer has id 0. An empty list gives a
  // question with no answers, which PictureQuestion relies on.
  for (std::size_t i = 0; i < answers.size(); i++) {
    auto a = std::make_shared<vornix::QuestionAnswer>();
    a->id = static_cast<int>(i);
    a->text = answers[i];
    a->isRightAnswer = i == 0;
    q->answers.push_back(a);
  }
  return q;
}

// Picture answers, the first one right.
inline std::shared_ptr<vornix::Question> PictureQuestion(int id, std::string text, std::vector<std::string> keys,
                                                         std::vector<std::string> tags = {}) {
  // Starting from no text answers keeps the picture answers' ids counting from 0, with the right
  // one first. Only imgKey is filled in, and the answer's text is left at its default.
  auto q = TextQuestion(id, std::move(text), {}, std::move(tags));
  for (std::size_t i = 0; i < keys.size(); i++) {
    auto a = std::make_shared<vornix::QuestionAnswer>();
    a->id = static_cast<int>(i);
    a->imgKey = keys[i];
    a->isRightAnswer = i == 0;
    q->answers.push_back(a);
  }
  return q;
}

// Builds a category with a fixed time of 20. With no tags given, both tag lists are empty, and
// orTags is off unless asked for.
inline std::shared_ptr<vornix::TaxonomyItem> Category(std::string name, std::vector<std::string> tagsAnd = {},
                                                      std::vector<std::string> tagsNot = {}, bool orTags = false) {
  auto t = std::make_shared<vornix::TaxonomyItem>();
  t->name = std::move(name);
  t->time = 20;
  t->tags_and = std::move(tagsAnd);
  t->tags_not = std::move(tagsNot);
  // The member ends in an underscore because `or` is a reserved word in C++.
  t->or_ = orTags;
  return t;
}

// A pack of n four-answer text questions tagged "t", ids 1..n.
inline std::shared_ptr<vornix::QuestionPack> PackOf(int n, std::vector<std::string> tags = {"t"}) {
  // Question ids start at 1, unlike answer ids. The right answer carries the question's number,
  // such as "верно 3" for id 3, while the three wrong ones read the same in every question. With n
  // at 0 or below the pack is empty.
  auto pack = std::make_shared<vornix::QuestionPack>();
  for (int i = 1; i <= n; i++)
    pack->questions.push_back(TextQuestion(i, "Вопрос номер " + std::to_string(i),
                                           {"верно " + std::to_string(i), "нет 1", "нет 2", "нет 3"}, tags));
  return pack;
}

}  // namespace fixtures
