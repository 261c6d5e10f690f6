// SPDX-License-Identifier: MIT
#include "core/net/list_question.h"

#include <algorithm>

#include "host/base/text.h"

namespace vornix::server_responses {

// Turns a backend record into a game question by pairing answer texts and picture keys by
// position, so both lists must be in the same order with the right answer at index 0.
std::shared_ptr<Question> ListQuestion::Convert() const {
  namespace text = host::text;
  std::vector<std::string> texts;
  if (!body.empty())
    for (auto& line : text::Split(text::Trim(body), '\n')) texts.push_back(text::Trim(line));
  std::vector<std::string> pictures;
  if (json)
    for (auto& key : json->img_answers) pictures.push_back(text::Trim(key));

  auto q = std::make_shared<Question>();
  // The longer list sets the count: 4 texts and 2 picture keys give 4 answers, the last 2 without
  // a picture key.
  std::size_t n = std::max(texts.size(), pictures.size());
  for (std::size_t i = 0; i < n; i++) {
    auto a = std::make_shared<QuestionAnswer>();
    a->id = static_cast<int>(i);
    if (i < pictures.size()) a->imgKey = pictures[i];
    if (i < texts.size()) a->text = texts[i];
    a->isRightAnswer = i == 0;
    q->answers.push_back(a);
  }
  q->id = id;
  q->text = title;
  q->difficult = json ? json->difficult : 0;
  q->list_tags = list_tags;
  q->img1 = json ? json->img1 : std::string();
  return q;
}

}  // namespace vornix::server_responses
