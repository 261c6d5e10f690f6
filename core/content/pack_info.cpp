// SPDX-License-Identifier: MIT
#include "core/content/pack_info.h"

#include "core/content/save_load.h"
#include "core/content/tools_formats.h"
#include "host/base/text.h"

namespace vornix {

// Decides whether persistent content must be rebuilt, by comparing the uid of the shipped version
// record with that of the stored one, and leaves the answer in NeedRegenerate. Load fills both
// records straight from their files, while the other loading routes and Compile pass theirs
// through Assign, which filters them. Load must run before other code relies on NeedRegenerate,
// which is true until then.
bool PackInfo::IsValidPack(const PackInfoFile* item) { return item && host::text::Length(item->uid) > 5; }

bool PackInfo::IsValidItem(const PackInfoItem* item) {
  // The limits are exclusive: a uid needs at least 6 characters and a name at least 2, so "abcde"
  // is refused as a uid and "abcdef" passes.
  return item && host::text::Length(item->uid) > 5 && host::text::Length(item->name) > 1;
}

void PackInfo::Assign(std::shared_ptr<PackInfoFile>& pack, const std::shared_ptr<PackInfoFile>& response) {
  // A refused response leaves the pack untouched, even null, rather than emptying it.
  if (!IsValidPack(response.get())) return;
  if (!pack) pack = std::make_shared<PackInfoFile>();
  pack->date = response->date;
  pack->uid = response->uid;
  pack->items.clear();
  for (auto& item : response->items)
    if (IsValidItem(item.get())) pack->items.push_back(item);
}

std::shared_ptr<PackInfoFile> PackInfo::LoadFromResContent(bool persist) {
  if (SaveLoad::IsAndroid()) {
    std::string name(CompiledFileName);
    // Gives "packInfo.compiledp", the copy refreshed at every start, and keeps it apart from
    // "packInfo.compiled", the stored record it is compared with.
    if (persist) name += PersistentCopyPostfix;
    return SaveLoad::LoadBin<std::shared_ptr<PackInfoFile>>(name, StorageRoot::PersistentData);
  }
  return SaveLoad::LoadBin<std::shared_ptr<PackInfoFile>>(SaveLoad::ShippedPath(CompiledFileName).string(),
                                                       StorageRoot::ShippedAssets);
}

void PackInfo::SaveToPersistentDataPath() {
  if (packStreaming) SaveLoad::Save(packStreaming, CompiledFileName, StorageRoot::PersistentData);
}

void PackInfo::Load() {
  // Set before anything is read, so an exception further down leaves regeneration requested.
  NeedRegenerate = true;
  if (!SaveLoad::IsAndroid()) {
    packStreaming = LoadFromResContent(false);
    NeedRegenerate = false;
    return;
  }
  SaveLoad::AndroidUnzip(CompiledFileName, PersistentCopyPostfix);
  packStreaming = LoadFromResContent(true);
  // No stored record means a first start: the shipped one is stored, and NeedRegenerate stays true
  // from above.
  if (!SaveLoad::FileExist(CompiledFileName, StorageRoot::PersistentData)) {
    packPersistentData = packStreaming;
    SaveToPersistentDataPath();
    return;
  }
  packPersistentData = SaveLoad::LoadBin<std::shared_ptr<PackInfoFile>>(CompiledFileName, StorageRoot::PersistentData);
  // Two absent uids count as equal.
  std::string shipped = packStreaming ? packStreaming->uid : std::string();
  std::string persistent = packPersistentData ? packPersistentData->uid : std::string();
  if (shipped != persistent) {
    NeedRegenerate = true;
    // Replaces only the file; packPersistentData still holds the earlier record for the rest of
    // this run.
    SaveToPersistentDataPath();
    return;
  }
  NeedRegenerate = false;
}

bool PackInfo::Compile() {
  auto text = SaveLoad::TryReadString(FileName, StorageRoot::ShippedAssets);
  if (text.empty()) return false;
  Assign(packStreaming, std::make_shared<PackInfoFile>(Tools::XML<PackInfoFile>(SaveLoad::Decrypt(text))));
  return packStreaming && SaveLoad::Save(packStreaming, CompiledFileName, StorageRoot::ShippedAssets);
}

void PackInfo::LoadFromShippedAssets() {
  auto text = SaveLoad::TryReadString(FileName, StorageRoot::ShippedAssets);
  if (text.empty()) return;
  std::string xml;
  try {
    xml = SaveLoad::Decrypt(text);
  } catch (const std::exception&) {
    try {
      xml = SaveLoad::Decrypt(text);
    } catch (const std::exception&) {
      xml.clear();
    }
  }
  Assign(packStreaming, std::make_shared<PackInfoFile>(Tools::XML<PackInfoFile>(xml)));
}

void PackInfo::LoadFromPersistentDataPath() {
  bool exists = SaveLoad::FileExist(CompiledFileName, StorageRoot::PersistentData);
  host::Log::Warning(std::string(">>Persistent fileExist PckInfo = ") + (exists ? "True" : "False"));
  if (!exists) return;
  // Loaded into a separate record first, so one that Assign refuses does not disturb
  // packPersistentData.
  auto record = std::make_shared<PackInfoFile>();
  SaveLoad::Load(record, CompiledFileName);
  Assign(packPersistentData, record);
}

}  // namespace vornix
