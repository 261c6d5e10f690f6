// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/json_server_response_class.h"
#include "core/content/question.h"
#include "core/content/taxonomy_item.h"
#include "host/base/date_time.h"

namespace vornix {

class QuestionPack {
 public:
  static constexpr std::string_view kTypeName = "Vornix.QQuestionsPack";
  static constexpr std::string_view FileName = "z1";
  static constexpr std::string_view CompiledFileName = "z1.compiled";
  static constexpr std::string_view Compiled_unzipped = "z1_unzipped";
  static constexpr bool UsePersistentFile = true;

  std::string mDefaultLanguage = "ru";  // given to converted questions that carry none
  host::DateTime date;
  std::string uid;
  std::vector<std::shared_ptr<Question>> questions;

  // Whether the question belongs to the category: tags_not excludes, tags_and must all be
  // present (or one of them with "or"); no tags on the category admits everything.
  static bool QuestionValidTaxonomy(const TaxonomyItem& tax, const Question& qu);
  int CountQuestionsByTax(const TaxonomyItem& tax) const;
  // The pack's own records, in pack order.
  std::vector<std::shared_ptr<Question>> QuestionsByTax(const TaxonomyItem& tax) const;
  void CalcTags() {}

  // Takes the other pack's question list itself (the records are shared); date and uid stay.
  void Assign(const QuestionPack& pack);
  // Takes date and uid and replaces the questions with the converted source questions.
  void Assign(const JsonServerResponseClass& response);
  // One question per source question, in order: "|"-separated answers and tags, the first
  // answer right, backslashes stripped from the texts, the default language where none is given.
  std::vector<std::shared_ptr<Question>> ConvertFromServerClass(
      const std::vector<std::shared_ptr<JsonServerQuestion>>& fromServer) const;

  // A deep copy: every question and answer is a new object.
  std::shared_ptr<QuestionPack> Clone() const;

  // Run time: on Android the compiled file is copied out of the package when the content
  // changed or the copy is missing, then read; only its question list is taken. Read failures raise.
  void Load();
  void LoadFromResContent();
  void SaveToPersistentDataPath() const;
  // Authoring: the enciphered source "z1" converted into the compiled file of the shipped folder.
  // Whether the compiled file was written (a failed write is logged).
  bool Compile();
  void LoadFromShippedAssets();
  void LoadFromPersistentDataPath();

  template <class V>
  void Visit(V& v) {
    v("mDefaultLanguage", mDefaultLanguage);
    v("date", date);
    v("uid", uid);
    v("questions", questions);
  }
};

}  // namespace vornix
