// SPDX-License-Identifier: MIT
#pragma once
// What the taxonomy and questions packs share when they load their compiled files.
#include <memory>
#include <string_view>

#include "core/content/pack_info.h"
#include "core/content/save_load.h"
#include "core/content/tools_formats.h"
#include "core/services/dependency_service.h"

namespace vornix::pack_loading {

// On Android: copies the shipped compiled file into the persistent folder when the content
// version asks for it or the copy is missing.
inline void RefreshPersistentCopy(std::string_view compiledFileName) {
  if (!SaveLoad::IsAndroid()) return;
  auto info = DependencyService::GetInstance<PackInfo>();
  if (!info) host::Log::Error("DependencyService > QPackInfo not Found!");
  bool regenerate = !info || info->NeedRegenerate;
  if (regenerate || !SaveLoad::FileExist(compiledFileName, StorageRoot::PersistentData))
    SaveLoad::AndroidUnzip(compiledFileName, "");
}

// The compiled record: on Android from the persistent copy, elsewhere from the shipped folder.
template <class Pack>
std::shared_ptr<Pack> ReadCompiled(std::string_view compiledFileName) {
  if (SaveLoad::IsAndroid())
    return SaveLoad::LoadBin<std::shared_ptr<Pack>>(compiledFileName, StorageRoot::PersistentData);
  return SaveLoad::LoadBin<std::shared_ptr<Pack>>(SaveLoad::ShippedPath(compiledFileName).string(),
                                                  StorageRoot::ShippedAssets);
}

// The deciphered source text; a failed deciphering is tried once more before it raises.
inline std::string DecipherWithRetry(const std::string& text) {
  try {
    return SaveLoad::Decrypt(text);
  } catch (const std::exception&) {
    return SaveLoad::Decrypt(text);
  }
}

// The file operations the taxonomy and questions packs share. Source is the record their
// enciphered source document holds.

template <class Pack>
void LoadFromResContent(Pack& pack) {
  if (auto response = ReadCompiled<Pack>(Pack::CompiledFileName)) pack.Assign(*response);
}

template <class Pack>
void Load(Pack& pack) {
  RefreshPersistentCopy(Pack::CompiledFileName);
  LoadFromResContent(pack);
}

template <class Pack, class Source>
bool Compile(Pack& pack) {
  auto response = Tools::XML<Source>(SaveLoad::Decrypt(SaveLoad::ReadXML(Pack::FileName)));
  pack.Assign(response);
  return SaveLoad::Save(pack, Pack::CompiledFileName, StorageRoot::ShippedAssets);
}

template <class Pack, class Source>
void LoadFromShippedAssets(Pack& pack) {
  auto response = Tools::XML<Source>(DecipherWithRetry(SaveLoad::ReadXML(Pack::FileName)));
  pack.Assign(response);
  pack.SaveToPersistentDataPath();
}

template <class Pack>
void LoadFromPersistentDataPath(Pack& pack) {
  auto loaded = std::make_shared<Pack>();
  SaveLoad::Load(loaded, Pack::CompiledFileName);
  pack.Assign(*loaded);
}

}  // namespace vornix::pack_loading
