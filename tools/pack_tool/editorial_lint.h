// SPDX-License-Identifier: MIT
#pragma once
// What a quiz editor reads for in a question: an answer the wording gives away, a question the
// letter board cannot pose, an option that stands out, one name spelled two ways across the
// set, Russian typography, numeric options that hide the right value in the middle, and
// explanations that answer other questions.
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

// The value an option states as one number: «1812», «Около 4 °C», «10 000», «−1», «Два»,
// «3,8 миллиона км», «108 минут». Scale words and units of one kind scale it (км and м, г and
// кг, минуты and часы), so the options of one question compare as a player reads them. None
// when the option holds no number, more than one, a number inside a name («Луна-9», «К2») or
// is in «quotes».
std::optional<double> NumericValue(const std::string& option);

// The right value's place among four options that are four distinct numbers: 0 the smallest
// .. 3 the largest. None for any other question. A player who drops the smallest and the
// largest wins when this is 1 or 2 most of the time.
std::optional<int> RightValueRank(const vornix::Question& q);

// At most this share of a category's numeric questions may have the right value in the middle.
constexpr double kMaxMiddleRankShare = 0.6;

// Whether the explanation names every word of the answer in some form: «кислороду» for
// «Кислород», «на Висле» for «На Висле», «108 минут» for «108 минут». Prepositions and the
// like are not needed; a one-digit number alone never counts.
bool ExplanationNamesAnswer(const std::string& explanation, const std::string& answer);

// An explanation gives another question away when it names that question's right answer and
// shares a word with its text (the context that makes the name an answer). Each group is the
// questions of one category; a pair is reported once however many categories share it.
void CheckExplanationsGiveAway(const std::vector<std::vector<std::shared_ptr<vornix::Question>>>& categories,
                               const std::function<std::string(const vornix::Question&)>& where,
                               std::vector<Finding>& out);

}  // namespace packtool
