/*
 * Selects the questions that belong to a category by comparing tags. Counting and listing use the
 * same test, so their results agree, and both skip null entries.
 */
#include "core/content/q_questions_pack.h"

#include <algorithm>

#include "host/base/log.h"

namespace vornix {
namespace {

bool Has(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

bool QQuestionsPack::QuestionValidTaxonomy(const TaxonomyItem& tax, const Question& qu) {
  if (tax.tags_not.empty() && tax.tags_and.empty()) return true;
  // Exclusion is tested first and wins: with tags_not {b} and tags_and {a}, a question tagged a
  // and b is refused.
  if (!tax.tags_not.empty()) {
    for (auto& tag : qu.list_tags)
      if (Has(tax.tags_not, tag)) return false;
  }
  if (tax.tags_and.empty()) return true;
  // With tags_and {a, b}, a question tagged only a fails here but passes when or_ is set.
  if (!tax.or_) {
    for (auto& tag : tax.tags_and)
      if (!Has(qu.list_tags, tag)) return false;
    return true;
  }
  for (auto& tag : qu.list_tags)
    if (Has(tax.tags_and, tag)) return true;
  return false;
}

int QQuestionsPack::CountQuestionsByTax(const TaxonomyItem& tax) const {
  int n = 0;
  for (auto& q : questions) n += q && QuestionValidTaxonomy(tax, *q);
  return n;
}

std::vector<std::shared_ptr<Question>> QQuestionsPack::QuestionsByTax(const TaxonomyItem& tax) const {
  std::vector<std::shared_ptr<Question>> result;
  for (auto& q : questions)
    if (q && QuestionValidTaxonomy(tax, *q)) result.push_back(q);
  return result;
}

void QQuestionsPack::Assign(const QQuestionsPack& pack) {
  // Copies the pointers, so both packs share the question objects.
  questions = pack.questions;
  host::Log::Info(">Load from basic questions json data");
}

}  // namespace vornix
