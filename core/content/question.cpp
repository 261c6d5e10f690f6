// SPDX-License-Identifier: MIT
#include "core/content/question.h"

#include "core/content/tools.h"
#include "host/base/text.h"

namespace vornix {
namespace {

// The optional keeps "not computed yet" apart from a computed false, so false is cached too. A
// value loaded with the pack is returned without calling compute.
template <class F>
bool Cached(std::optional<bool>& cache, F compute) {
  if (!cache) cache = compute();
  return *cache;
}

}  // namespace

bool Question::IsTextAnswers() {
  return Cached(v_IsTextAnswers, [&] {
    int n = 0;
    // The condition adds 0 or 1, so null answers do not count.
    for (auto& a : answers) n += a && !a->text.empty();
    return n > 1;
  });
}

bool Question::IsImagesAnswers() {
  return Cached(v_IsImagesAnswers, [&] {
    int n = 0;
    for (auto& a : answers) n += a && !a->imgKey.empty();
    return n > 1;
  });
}

bool Question::IsTextQuestion() {
  // Exactly 4 characters is still too short.
  return Cached(v_IsTextQuestion, [&] { return host::text::Length(text) > 4; });
}

bool Question::IsImageQuestion() {
  return Cached(v_IsImageQuestion, [&] { return !img1.empty(); });
}

bool Question::IsHaveExplanation() {
  return Cached(v_IsHaveExplanation, [&] { return !img2.empty() || !desc.empty() || !wiki.empty(); });
}

void Question::ShuffleAnswers() { answers = Tools::Shuffle(answers); }

// Searches by the mark, not by position, because ShuffleAnswers moves answers. The first marked
// one wins.
std::shared_ptr<QuestionAnswer> Question::RightAnswer() const {
  for (auto& a : answers)
    if (a && a->isRightAnswer) return a;
  return nullptr;
}

}  // namespace vornix
