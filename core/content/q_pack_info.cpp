/*
 * Decides whether copied-out content is still current by comparing the uid of the shipped version
 * record with that of the stored one. Load does this and leaves its answer in NeedRegenerate,
 * which QImgPack::Load reads, so it has to run first. The authoring methods fill the same two
 * records through Assign, which filters what it takes.
 */
#include "core/content/q_pack_info.h"

#include "core/content/save_load.h"
#include "core/content/tools_formats.h"
#include "host/base/text.h"

namespace vornix {

// The uid needs at least 6 characters: "abcde" is refused, "abcdef" accepted.
bool QPackInfo::IsValidPack(const SPackInfo* item) { return item && host::text::Length(item->uid) > 5; }

bool QPackInfo::IsValidItem(const PackInfoItem* item) {
  return item && host::text::Length(item->uid) > 5 && host::text::Length(item->name) > 1;
}

// An invalid response leaves the pack untouched. The two must be different records, because the
// pack's items are cleared before the response's are read.
void QPackInfo::Assign(std::shared_ptr<SPackInfo>& pack, const std::shared_ptr<SPackInfo>& response) {
  if (!IsValidPack(response.get())) return;
  if (!pack) pack = std::make_shared<SPackInfo>();
  pack->date = response->date;
  pack->uid = response->uid;
  pack->items.clear();
  for (auto& item : response->items)
    if (IsValidItem(item.get())) pack->items.push_back(item);
}

std::shared_ptr<SPackInfo> QPackInfo::LoadFromResContent(bool persist) {
  if (SaveLoad::IsAndroid()) {
    std::string name(CompiledFileName);
    if (persist) name += PersistentCopyPostfix;
    return SaveLoad::LoadBin<std::shared_ptr<SPackInfo>>(name, APPDIRsystem::PersistentData);
  }
  return SaveLoad::LoadBin<std::shared_ptr<SPackInfo>>(SaveLoad::ShippedPath(CompiledFileName).string(),
                                                       APPDIRsystem::ShippedAssets);
}

void QPackInfo::SaveToPersistentDataPath() {
  if (packStreaming) SaveLoad::Save(packStreaming, CompiledFileName, APPDIRsystem::PersistentData);
}

void QPackInfo::Load() {
  // Set first, so that an exception or the early return of a first start leaves regeneration asked
  // for.
  NeedRegenerate = true;
  if (!SaveLoad::IsAndroid()) {
    packStreaming = LoadFromResContent(false);
    NeedRegenerate = false;
    return;
  }
  // The postfix puts the shipped record into "packInfo.compiledp", beside the stored
  // "packInfo.compiled", so the old uid survives for the comparison.
  SaveLoad::AndroidUnzip(CompiledFileName, PersistentCopyPostfix);
  packStreaming = LoadFromResContent(true);
  if (!SaveLoad::FileExist(CompiledFileName, APPDIRsystem::PersistentData)) {
    packPersistentData = packStreaming;
    SaveToPersistentDataPath();
    return;
  }
  packPersistentData = SaveLoad::LoadBin<std::shared_ptr<SPackInfo>>(CompiledFileName, APPDIRsystem::PersistentData);
  // Two absent uids count as equal.
  std::string shipped = packStreaming ? packStreaming->uid : std::string();
  std::string persistent = packPersistentData ? packPersistentData->uid : std::string();
  if (shipped != persistent) {
    NeedRegenerate = true;
    // The new record is stored at once, so the next start finds equal uids. QImgPack still unpacks
    // then if its map is missing.
    SaveToPersistentDataPath();
    return;
  }
  NeedRegenerate = false;
}

bool QPackInfo::Compile() {
  auto text = SaveLoad::TryReadString(FileName, APPDIRsystem::ShippedAssets);
  if (text.empty()) return false;
  // A source with too short a uid changes nothing here; if no record was held before, the result
  // is false.
  Assign(packStreaming, std::make_shared<SPackInfo>(Tools::XML<SPackInfo>(SaveLoad::Decrypt(text))));
  return packStreaming && SaveLoad::Save(packStreaming, CompiledFileName, APPDIRsystem::ShippedAssets);
}

void QPackInfo::LoadFromShippedAssets() {
  auto text = SaveLoad::TryReadString(FileName, APPDIRsystem::ShippedAssets);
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
  Assign(packStreaming, std::make_shared<SPackInfo>(Tools::XML<SPackInfo>(xml)));
}

void QPackInfo::LoadFromPersistentDataPath() {
  bool exists = SaveLoad::FileExist(CompiledFileName, APPDIRsystem::PersistentData);
  host::Log::Warning(std::string(">>Persistent fileExist PckInfo = ") + (exists ? "True" : "False"));
  if (!exists) return;
  // Loading into a fresh record lets Assign check it before packPersistentData is touched.
  auto record = std::make_shared<SPackInfo>();
  SaveLoad::Load(record, CompiledFileName);
  Assign(packPersistentData, record);
}

}  // namespace vornix
