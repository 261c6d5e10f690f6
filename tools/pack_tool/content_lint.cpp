// SPDX-License-Identifier: MIT
#include "tools/pack_tool/content_lint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "core/game/random_question_selection.h"
#include "host/base/text.h"
#include "tools/pack_tool/editorial_lint.h"

namespace packtool {
namespace {

namespace text = host::text;

// Checks a loaded ContentSet and turns the results into text. Lint goes through the dropped
// taxonomy items, the questions and then the categories, adding a Finding per problem instead of
// stopping at the first. The checks of wording, answer forms and explanations get the same list to
// add to. FormatFindings prints that list and Fails decides whether it amounts to a failure. Stats
// stands apart: it prints figures about the same content without judging them.
std::string QuestionWhere(const ContentSet& content, const vornix::Question& q) {
  std::string where = "question " + std::to_string(q.id);
  auto it = content.questionFiles.find(q.id);
  // The files are left out when the id has none recorded; otherwise the result looks like
  // "question 12 (a, b)".
  if (it != content.questionFiles.end() && !it->second.empty()) where += " (" + text::Join(it->second, ", ") + ")";
  return where;
}

std::string CategoryWhere(const vornix::TaxonomyItem& item) {
  return "category " + std::to_string(item.id) + " «" + item.name + "»";
}

// Ё and ё lie outside the two alphabetic code ranges, so they need tests of their own.
bool IsRussianLetter(char32_t c) { return (c >= U'а' && c <= U'я') || (c >= U'А' && c <= U'Я') || c == U'ё' || c == U'Ё'; }

// How many numeric questions have the right value smallest, second, third and largest.
std::array<int, 4> RankCounts(const std::vector<std::shared_ptr<vornix::Question>>& questions) {
  // Questions for which RightValueRank gives nothing are skipped, so the four counts add up to the
  // ranked questions and may all be 0.
  std::array<int, 4> counts{};
  for (auto& q : questions)
    if (auto rank = RightValueRank(*q)) counts[*rank]++;
  return counts;
}

// The numbers are those CategoryVariants returns.
const char* VariantName(int variant) {
  switch (variant) {
    case 0: return "images";
    case 1: return "letters";
    case 2: return "text";
  }
  return "?";
}

}  // namespace

// Reads the comma-separated type into input numbers, in the order written and without repeats:
// "text, images, text" gives 2, 0. Blank parts are skipped and case matters. An unrecognised word
// goes to unknown, or is dropped silently when the caller passes no list.
std::vector<int> CategoryVariants(const vornix::TaxonomyItem& item, std::vector<std::string>* unknown) {
  std::vector<int> variants;
  for (auto& word : text::Split(item.type, ',')) {
    auto w = text::Trim(word);
    if (w.empty()) continue;
    int v = w == "images" ? 0 : w == "letters" ? 1 : w == "text" ? 2 : -1;
    if (v < 0) {
      if (unknown) unknown->push_back(w);
    } else if (std::find(variants.begin(), variants.end(), v) == variants.end()) {
      variants.push_back(v);
    }
  }
  return variants;
}

// Stops at the first reason an answer does not fit. why may be null and is left as it was when the
// answer fits.
bool FitsLetterBoard(const std::string& answer, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  auto cps = text::ToCodePoints(answer);
  int letters = 0, words = 0;
  bool inWord = false;
  for (char32_t c : cps) {
    if (IsRussianLetter(c)) {
      letters++;
      // A word is counted at its first letter after a space. A hyphen leaves inWord alone, so
      // «Нью-Йорк» is one word of seven letters, and repeated spaces add no words.
      if (!inWord) words++;
      inWord = true;
    } else if (c == U' ') {
      inWord = false;
    } else if (c == U'-') {
      // a hyphen joins the parts of one word
    } else {
      return fail("«" + text::FromCodePoint(c) + "» is not a Russian letter, a space or a hyphen");
    }
  }
  if (letters == 0) return fail("no letters");
  if (letters > kLetterBoardLetters) return fail(std::to_string(letters) + " letters, at most 14 fit");
  if (words > 2) return fail(std::to_string(words) + " words, at most 2");
  // Outer spaces change neither count above, so they need this separate test.
  if (text::Trim(answer) != answer) return fail("space around the answer");
  return true;
}

// Needs content.questions and content.taxonomy to be set. Findings come out in the order of the
// checks, not sorted by kind or severity.
std::vector<Finding> Lint(const ContentSet& content) {
  std::vector<Finding> findings;
  auto add = [&](std::string kind, std::string where, std::string message) {
    findings.push_back({std::move(kind), std::move(where), std::move(message)});
  };

  for (auto& d : content.droppedItems)
    add("taxonomy", "taxonomy item " + std::to_string(d.position) + " «" + d.name + "»",
        "dropped by the game: " + d.why);

  for (auto& [id, files] : content.questionFiles)
    if (files.size() > 1) add("duplicate-id", "question " + std::to_string(id), "defined " + std::to_string(files.size()) + " times (" + text::Join(files, ", ") + ")");

  auto resolves = [&](const std::string& key) { return content.imageKeys.count(key) != 0; };
  // Maps a question's identity to the id of the first question that had it.
  std::map<std::string, int> seen;
  for (auto& q : content.questions->questions) {
    auto where = QuestionWhere(content, *q);
    int right = 0;
    std::set<std::string> answerKeys;
    for (auto& a : q->answers) {
      right += a->isRightAnswer;
      // The separator keeps text and picture key apart: without it, text "ab" with no picture
      // would equal text "a" with picture "b".
      if (!answerKeys.insert(a->text + "\x1f" + a->imgKey).second)
        add("answers", where, "the answer «" + (a->text.empty() ? a->imgKey : a->text) + "» is given twice");
      if (!a->imgKey.empty() && !resolves(a->imgKey)) add("picture", where, "no picture " + a->imgKey);
    }
    if (right != 1) add("answers", where, std::to_string(right) + " right answers, exactly 1 needed");
    if (q->answers.size() < 2) add("answers", where, "fewer than two answers");
    for (auto* key : {&q->img1, &q->img2})
      if (!key->empty() && !resolves(*key)) add("picture", where, "no picture " + *key);
    if (q->list_tags.empty()) add("category", where, "no tags: no category can select it");
    CheckQuestionWording(*q, where, findings);

    std::vector<std::string> answers;
    for (auto& a : q->answers) answers.push_back(a->text + "\x1f" + a->imgKey);
    // Sorting makes the order of the answers irrelevant. Which answer is right is not part of the
    // identity either, so two questions that differ only in that count as the same.
    std::sort(answers.begin(), answers.end());
    std::string identity = text::Trim(q->text) + "\x1e" + q->img1 + "\x1e" + text::Join(answers, "\x1d");
    // emplace keeps the first id, so if questions 5, 9 and 12 are equal, both 9 and 12 are
    // reported against 5.
    if (auto [it, fresh] = seen.emplace(identity, q->id); !fresh)
      add("duplicate-question", where, "the same question as question " + std::to_string(it->second));
  }

  CheckAnswerForms(content.questions->questions, [&](const vornix::Question& q) { return QuestionWhere(content, q); },
                   findings);

  vornix::game::RandomQuestionSelection selection;
  // A question can belong to several categories. Its board wording is checked once, under the
  // first of them, while the spelling check below repeats for each category.
  std::set<int> boardChecked;
  std::vector<std::vector<std::shared_ptr<vornix::Question>>> categoryQuestions;
  for (auto& item : content.taxonomy->items) {
    auto where = CategoryWhere(*item);
    // Stored before the continue below can skip the rest, so the list has one entry per category,
    // in taxonomy order.
    categoryQuestions.push_back(content.questions->QuestionsByTax(*item));
    auto ranks = RankCounts(categoryQuestions.back());
    // With ranks 3, 4, 2, 1 there are 10 numeric questions and 6 in the middle, reported as 60 %.
    // The integer division rounds down: 2 of 3 shows as 66 %.
    int numeric = ranks[0] + ranks[1] + ranks[2] + ranks[3], middle = ranks[1] + ranks[2];
    if (numeric > 0 && middle > kMaxMiddleRankShare * numeric)
      add("numeric-rank", where,
          "in " + std::to_string(middle) + " of its " + std::to_string(numeric) +
              " questions whose options are numbers the right value is neither the smallest nor the largest (" +
              std::to_string(100 * middle / numeric) + " %, at most " +
              std::to_string(std::lround(kMaxMiddleRankShare * 100)) +
              " %): a player who drops both ends guesses better than chance");
    if (!item->img.empty() && !resolves(item->img)) add("picture", where, "no picture " + item->img);
    if (content.questions->CountQuestionsByTax(*item) == 0) {
      add("category", where, "selects no question");
      // An empty category would otherwise also be reported as short of questions for its inputs.
      // Its type is therefore not checked until it selects something.
      continue;
    }
    std::vector<std::string> unknown;
    auto variants = CategoryVariants(*item, &unknown);
    for (auto& u : unknown) add("category", where, "unknown answer input «" + u + "» in its type");
    if (variants.empty()) add("category", where, "its type names no answer input (images, letters, text)");
    for (int v : variants) {
      int pool = selection.GetQuestionsCount(*content.questions, *item, v, 0, 0);
      // Every input the category names must fill a whole game by itself; a pool exactly as large
      // as qcount is enough.
      if (pool < item->qcount)
        add("pool", where,
            std::to_string(pool) + " questions for " + VariantName(v) + ", a game takes " + std::to_string(item->qcount));
    }
    // 1 is the letters input; other categories never need their answers spelled.
    if (std::find(variants.begin(), variants.end(), 1) != variants.end()) {
      for (auto& q : selection.GetAllQuestionsByFilter(*content.questions, *item, 1, 0, 0)) {
        auto right = q->RightAnswer();
        std::string why;
        // A missing right answer is tested first, so it is never dereferenced; why is then still
        // empty and the message gives its own reason.
        if (!right || !FitsLetterBoard(right->text, &why))
          add("letters", QuestionWhere(content, *q) + " in " + where,
              "the right answer «" + (right ? right->text : std::string()) + "» cannot be spelled: " +
                  (right ? why : std::string("no right answer")));
        if (boardChecked.insert(q->id).second) CheckLetterBoardWording(*q, QuestionWhere(content, *q) + " in " + where, findings);
      }
    }
  }
  // Waits until the loop is over because it takes the question lists of all categories together.
  CheckExplanationsGiveAway(categoryQuestions, [&](const vornix::Question& q) { return QuestionWhere(content, q); },
                            findings);
  return findings;
}

// The total includes the warnings: three findings of which one is a warning end in "3 findings (1
// warning)".
std::string FormatFindings(const std::vector<Finding>& findings) {
  std::ostringstream out;
  std::size_t warnings = 0;
  for (auto& f : findings) {
    warnings += f.warning;
    out << f.kind << (f.warning ? " (warning)" : "") << ": " << f.where << ": " << f.message << "\n";
  }
  out << findings.size() << (findings.size() == 1 ? " finding" : " findings");
  if (warnings) out << " (" << warnings << (warnings == 1 ? " warning)" : " warnings)");
  out << "\n";
  return out.str();
}

// An empty list passes even when strict; a list of nothing but warnings fails only when strict.
bool Fails(const std::vector<Finding>& findings, bool strict) {
  return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) { return strict || !f.warning; });
}

// Uses the same selection call as the pool check in Lint, so the numbers here are the ones
// compared with qcount there.
std::string Stats(const ContentSet& content) {
  std::ostringstream out;
  vornix::game::RandomQuestionSelection selection;
  out << "categories: " << content.taxonomy->items.size() << "\n";
  out << "questions: " << content.questions->questions.size() << "\n";
  out << "pictures: " << content.imageKeys.size() << "\n";
  out << "per category (all | images | letters | text; * marks the inputs it is meant for):\n";
  for (auto& item : content.taxonomy->items) {
    auto variants = CategoryVariants(*item);
    out << (item->sub ? "    " : "  ") << item->name << ": " << content.questions->CountQuestionsByTax(*item);
    // All three inputs are counted, even those the category does not name, which shows whether it
    // could take on another one.
    for (int v : {0, 1, 2}) {
      bool meant = std::find(variants.begin(), variants.end(), v) != variants.end();
      out << " | " << selection.GetQuestionsCount(*content.questions, *item, v, 0, 0) << (meant ? "*" : "");
    }
    out << "\n";
  }

  // How hard each category plays, and whether the right answer is the option that stands out
  // more often than chance (one in the number of options).
  out << "difficulty per category (1 easy | 2 | 3 hard):\n";
  for (auto& item : content.taxonomy->items) {
    int spread[4] = {0, 0, 0, 0};
    // Slot 0 collects any difficulty outside 1 to 3, such as 0 or 7, which keeps the index inside
    // the array.
    for (auto& q : content.questions->QuestionsByTax(*item)) spread[q->difficult >= 1 && q->difficult <= 3 ? q->difficult : 0]++;
    out << (item->sub ? "    " : "  ") << item->name << ": " << spread[1] << " | " << spread[2] << " | " << spread[3];
    if (spread[0]) out << " (" << spread[0] << " outside 1-3)";
    out << "\n";
  }
  out << "numeric questions per category, the right value's place (smallest | 2nd | 3rd | largest):\n";
  for (auto& item : content.taxonomy->items) {
    auto ranks = RankCounts(content.questions->QuestionsByTax(*item));
    int numeric = ranks[0] + ranks[1] + ranks[2] + ranks[3];
    out << (item->sub ? "    " : "  ") << item->name << ": " << numeric;
    // A category without numeric questions prints a bare 0, which also avoids dividing by zero.
    if (numeric)
      out << ": " << ranks[0] << " | " << ranks[1] << " | " << ranks[2] << " | " << ranks[3] << " (middle "
          << 100 * (ranks[1] + ranks[2]) / numeric << " %)";
    out << "\n";
  }
  int odd = 0, oddRight = 0;
  for (auto& q : content.questions->questions) {
    std::vector<std::string> options;
    // Stays -1 when no right answer has text. No option has that index, so such a question can
    // raise odd but not oddRight.
    int right = -1;
    for (auto& a : q->answers) {
      // Answers without text are skipped, so right and the index from FindOddOption both count
      // within options, not within q->answers.
      if (a->text.empty()) continue;
      // Taken before the push, when the size is the index this answer is about to get: after one
      // skipped picture answer, a right second answer has index 0.
      if (a->isRightAnswer && right < 0) right = static_cast<int>(options.size());
      options.push_back(a->text);
    }
    if (auto o = FindOddOption(options)) {
      odd++;
      oddRight += static_cast<int>(o->index) == right;
    }
  }
  // To be read against chance: with four options a random pick is right in one of four, so a
  // clearly larger share means that standing out gives the answer away.
  out << "options that stand out: " << odd << ", of them the right answer: " << oddRight << "\n";
  return out.str();
}

}  // namespace packtool
