// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/taxonomy_item.h"
#include "host/base/date_time.h"

namespace vornix {

class TaxonomyPack {
 public:
  static constexpr std::string_view kTypeName = "Vornix.QTaxonomyPack";
  static constexpr std::string_view FileName = "cat";
  static constexpr std::string_view CompiledFileName = "cat.compiled";
  static constexpr std::string_view Compiled_unzipped = "cat_unzipped";
  static constexpr bool UsePersistentFile = true;

  host::DateTime date;
  std::string uid;
  // In file order: each top-level category followed by its children.
  std::vector<std::shared_ptr<TaxonomyItem>> items;

  // id 0 or more, time more than 1, a name.
  static bool IsValidItem(const TaxonomyItem& item);
  std::vector<std::string> NamesAsArray() const;

  // Copies date and uid and appends the response's valid items, renumbered 0, 1, 2, ... in
  // file order; a child's parentId becomes the id of the last valid top-level item before it.
  void Assign(const TaxonomyPack& response);

  std::shared_ptr<TaxonomyItem> FindById(int id) const;

  // Run time: on Android the compiled file is copied out of the package when the content
  // changed or the copy is missing, then read and assigned. Read failures raise.
  void Load();
  void LoadFromResContent();
  void SaveToPersistentDataPath() const;
  // Authoring: the enciphered source "cat" into the compiled file of the shipped folder.
  // Whether the compiled file was written (a failed write is logged).
  bool Compile();
  void LoadFromShippedAssets();
  void LoadFromPersistentDataPath();

  template <class V>
  void Visit(V& v) {
    v("date", date);
    v("uid", uid);
    v("items", items);
  }
};

}  // namespace vornix
