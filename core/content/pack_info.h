// SPDX-License-Identifier: MIT
#pragma once
// The content version service: whether the persistent copies of the packs (and the image
// cache) must be rebuilt from the shipped files, decided by the version record's uid.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/date_time.h"

namespace vornix {

struct PackInfoItem {
  static constexpr std::string_view kTypeName = "Vornix.PackInfoItem";

  std::string uid;
  host::DateTime date;
  std::string name;

  template <class V>
  void Visit(V& v) {
    v("uid", uid);
    v("date", date);
    v("name", name);
  }
};

// The version record of a content release.
struct PackInfoFile {
  static constexpr std::string_view kTypeName = "Vornix.SPackInfo";

  std::string uid;
  host::DateTime date;
  std::vector<std::shared_ptr<PackInfoItem>> items;

  template <class V>
  void Visit(V& v) {
    v("uid", uid);
    v("date", date);
    v("items", items);
  }
};

class PackInfo {
 public:
  static constexpr std::string_view FileName = "packInfo";
  static constexpr std::string_view CompiledFileName = "packInfo.compiled";
  static constexpr std::string_view Compiled_unzipped = "packInfo_unzipped";
  static constexpr std::string_view PersistentCopyPostfix = "p";
  static constexpr bool UsePersistentFile = true;

  bool NeedRegenerate = true;
  std::shared_ptr<PackInfoFile> packStreaming;       // the shipped content's record
  std::shared_ptr<PackInfoFile> packPersistentData;  // the record of the content last copied out

  // Off Android: reads the shipped record and needs nothing regenerated. On Android: copies
  // the shipped record out every start and compares its uid with the persistent one; a first
  // start or another uid asks for regeneration and stores the new record. Read failures raise.
  void Load();
  std::shared_ptr<PackInfoFile> LoadFromResContent(bool persist);
  void SaveToPersistentDataPath();

  // Authoring: the enciphered source "packInfo" into "packInfo.compiled" in the shipped folder.
  // Whether the compiled file was written (a failed write is logged).
  bool Compile();
  void LoadFromShippedAssets();
  void LoadFromPersistentDataPath();

  // Takes a record whose uid is long enough, with its valid items only.
  static void Assign(std::shared_ptr<PackInfoFile>& pack, const std::shared_ptr<PackInfoFile>& response);
  static bool IsValidPack(const PackInfoFile* item);
  static bool IsValidItem(const PackInfoItem* item);
};

}  // namespace vornix
