// SPDX-License-Identifier: MIT
#include "core/content/question_pack.h"

#include "core/content/pack_loading.h"

#include <algorithm>

#include "core/content/tools.h"
#include "host/base/log.h"
#include "host/base/text.h"

namespace vornix {
namespace {

bool Has(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

// Exclusion is decided before tags_and is looked at. With tags_not {x}, tags_and {a, b} and or_
// set, a question tagged b passes, one tagged b and x is refused, and an untagged one is refused
// at the last line.
bool QuestionPack::QuestionValidTaxonomy(const TaxonomyItem& tax, const Question& qu) {
  if (tax.tags_not.empty() && tax.tags_and.empty()) return true;
  if (!tax.tags_not.empty()) {
    for (auto& tag : qu.list_tags)
      if (Has(tax.tags_not, tag)) return false;
  }
  if (tax.tags_and.empty()) return true;
  if (!tax.or_) {
    for (auto& tag : tax.tags_and)
      if (!Has(qu.list_tags, tag)) return false;
    return true;
  }
  for (auto& tag : qu.list_tags)
    if (Has(tax.tags_and, tag)) return true;
  return false;
}

int QuestionPack::CountQuestionsByTax(const TaxonomyItem& tax) const {
  int n = 0;
  // A null entry adds 0.
  for (auto& q : questions) n += q && QuestionValidTaxonomy(tax, *q);
  return n;
}

std::vector<std::shared_ptr<Question>> QuestionPack::QuestionsByTax(const TaxonomyItem& tax) const {
  std::vector<std::shared_ptr<Question>> result;
  for (auto& q : questions)
    if (q && QuestionValidTaxonomy(tax, *q)) result.push_back(q);
  return result;
}

void QuestionPack::Assign(const QuestionPack& pack) {
  questions = pack.questions;
  host::Log::Info(">Load from basic questions json data");
}

void QuestionPack::Assign(const JsonServerResponseClass& response) {
  date = response.date;
  uid = response.uid;
  questions = ConvertFromServerClass(response.questions);
  host::Log::Info(">Load from basic questions json data");
}

// Texts and pictures are paired by index after blanks are dropped from each list separately.
// Answers "Paris|Rome| |Oslo" with pictures "k1|k2" give 3 texts and 2 pictures, so n is 3: Paris
// with k1, Rome with k2, and Oslo with an empty imgKey.
std::vector<std::shared_ptr<Question>> QuestionPack::ConvertFromServerClass(
    const std::vector<std::shared_ptr<JsonServerQuestion>>& fromServer) const {
  namespace text = host::text;
  // Blank pieces are dropped; the pieces kept are not trimmed.
  auto variants = [](const std::string& joined) {
    std::vector<std::string> kept;
    for (auto& piece : text::Split(joined, '|'))
      if (!text::IsNullOrWhiteSpace(piece)) kept.push_back(piece);
    return kept;
  };
  std::vector<std::shared_ptr<Question>> result;
  // An upper bound, as null source entries are skipped.
  result.reserve(fromServer.size());
  for (auto& q : fromServer) {
    if (!q) continue;
    auto question = std::make_shared<Question>();
    question->id = q->id;
    question->difficult = q->difficult;
    // Trimmed before the backslashes go, so blanks that only their removal exposes at the ends
    // stay.
    question->text = Tools::RemoveShashes(text::Trim(q->text));
    question->img1 = q->img1;
    // An empty tag text means no tags; "a||b" keeps its empty middle tag.
    if (!q->list_tags.empty()) question->list_tags = text::Split(q->list_tags, '|');
    question->desc = q->desc;
    question->img2 = q->img2;
    question->lang = q->lang.empty() ? mDefaultLanguage : q->lang;
    question->wiki = q->wiki;
    // Backslashes are stripped from the whole text before the split. Picture keys are left as they
    // are.
    auto texts = variants(Tools::RemoveShashes(q->answers));
    auto pictures = variants(q->img_answers);
    std::size_t n = std::max(texts.size(), pictures.size());
    for (std::size_t i = 0; i < n; i++) {
      auto answer = std::make_shared<QuestionAnswer>();
      answer->id = static_cast<int>(i);
      if (i < texts.size()) answer->text = texts[i];
      if (i < pictures.size()) answer->imgKey = pictures[i];
      // Being right depends on the position after blanks are dropped: "|B|C" makes B answer 0 and
      // the right one. The mark travels with the answer, so a later shuffle does not lose it.
      answer->isRightAnswer = i == 0;
      question->answers.push_back(answer);
    }
    result.push_back(question);
  }
  return result;
}

// The copy made here still shares its questions with this pack; DeepClone is what separates them.
std::shared_ptr<QuestionPack> QuestionPack::Clone() const {
  return Tools::DeepClone(std::make_shared<QuestionPack>(*this));
}

void QuestionPack::Load() { pack_loading::Load(*this); }
void QuestionPack::LoadFromResContent() { pack_loading::LoadFromResContent(*this); }
// Compile and LoadFromShippedAssets also name the source type, JsonServerResponseClass, which the
// second Assign overload converts into questions.
bool QuestionPack::Compile() { return pack_loading::Compile<QuestionPack, JsonServerResponseClass>(*this); }
void QuestionPack::LoadFromShippedAssets() { pack_loading::LoadFromShippedAssets<QuestionPack, JsonServerResponseClass>(*this); }
void QuestionPack::LoadFromPersistentDataPath() { pack_loading::LoadFromPersistentDataPath(*this); }

// Stores the whole pack, default language, date and uid included, under the compiled file's name.
void QuestionPack::SaveToPersistentDataPath() const {
  SaveLoad::Save(*this, CompiledFileName, StorageRoot::PersistentData);
}

}  // namespace vornix
