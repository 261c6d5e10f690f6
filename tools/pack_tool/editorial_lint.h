#pragma once
// What a quiz editor reads for in a question: an answer the wording gives away, a question the
// letter board cannot pose, an option that stands out, one name spelled two ways across the
// set, and Russian typography.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/content/question.h"
#include "tools/pack_tool/content_lint.h"

namespace packtool {

// Whether two words look like forms of one stem: a long common beginning, or one word that is
// the other's beginning less at most an ending letter. Case and ё/е are ignored.
bool SharesStem(const std::string& a, const std::string& b);

// The option that differs from all the others in its number of words or in its form (digits,
// Latin or Cyrillic letters, «quotes», a leading preposition); none when the options agree or
// differ more widely.
struct OddOption {
  std::size_t index = 0;
  std::string how;  // "3 words, the others 2", "digits, the others none" ...
};
std::optional<OddOption> FindOddOption(const std::vector<std::string>& options);

// The checks of one question's own text: a right answer named by the question, an odd option
// (a warning), typography, the explanation and the difficulty.
void CheckQuestionWording(vornix::Question& q, const std::string& where, std::vector<Finding>& out);

// The checks of a question that a letter-board category plays: the player sees no options and
// spells one exact form, so the text must not point at options and the answer must be a name.
void CheckLetterBoardWording(const vornix::Question& q, const std::string& where, std::vector<Finding>& out);

// One spelling per name across the set: right answers that are two forms of one name
// («Туркмения» and «Туркменистан», «Андерсен» and «Ханс Кристиан Андерсен»).
void CheckAnswerForms(const std::vector<std::shared_ptr<vornix::Question>>& questions,
                      const std::function<std::string(const vornix::Question&)>& where, std::vector<Finding>& out);

}  // namespace packtool
