// SPDX-License-Identifier: MIT
#pragma once
// Checks the content before it ships.
#include <string>
#include <vector>

#include "tools/pack_tool/content_set.h"

namespace packtool {

struct Finding {
  std::string kind;   // "answers", "duplicate-id", "duplicate-question", "picture", "category", "pool",
                      // "letters", "taxonomy", and the editor's: "names-answer", "odd-option",
                      // "answer-forms", "typography", "explanation", "difficulty", "numeric-rank",
                      // "gives-away"
  std::string where;  // "question 1042 (text_capitals.xml)", "category 3 «Флаги стран»"
  std::string message;
  bool warning = false;  // a matter of judgement; the content still builds
};

// The answer inputs a category is meant for, from its type ("images,text,letters"): the game
// variants 0 (pictures), 1 (letter board), 2 (text answers). Unknown words are reported.
std::vector<int> CategoryVariants(const vornix::TaxonomyItem& item, std::vector<std::string>* unknown = nullptr);

// The letter board takes answers of letters, spaces and hyphens with at most 14 letters.
constexpr int kLetterBoardLetters = 14;
bool FitsLetterBoard(const std::string& answer, std::string* why = nullptr);

std::vector<Finding> Lint(const ContentSet& content);
std::string FormatFindings(const std::vector<Finding>& findings);
// Whether the findings should fail the check: any error, or any warning too when strict.
bool Fails(const std::vector<Finding>& findings, bool strict);
// Categories, questions per category and input, their difficulty, the right value's place
// among numeric options, pictures.
std::string Stats(const ContentSet& content);

}  // namespace packtool
