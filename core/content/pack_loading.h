#pragma once
// What the taxonomy and questions packs share when they load their compiled files.
#include <memory>
#include <string_view>

#include "core/content/q_pack_info.h"
#include "core/content/save_load.h"
#include "core/services/dependency_service.h"

namespace vornix::pack_loading {

// On Android: copies the shipped compiled file into the persistent folder when the content
// version asks for it or the copy is missing.
inline void RefreshPersistentCopy(std::string_view compiledFileName) {
  if (!SaveLoad::IsAndroid()) return;
  auto info = DependencyService::GetInstance<QPackInfo>();
  if (!info) host::Log::Error("DependencyService > QPackInfo not Found!");
  bool regenerate = !info || info->NeedRegenerate;
  if (regenerate || !SaveLoad::FileExist(compiledFileName, APPDIRsystem::PersistentData))
    SaveLoad::AndroidUnzip(compiledFileName, "");
}

// The compiled record: on Android from the persistent copy, elsewhere from the shipped folder.
template <class Pack>
std::shared_ptr<Pack> ReadCompiled(std::string_view compiledFileName) {
  if (SaveLoad::IsAndroid())
    return SaveLoad::LoadBin<std::shared_ptr<Pack>>(compiledFileName, APPDIRsystem::PersistentData);
  return SaveLoad::LoadBin<std::shared_ptr<Pack>>(SaveLoad::ShippedPath(compiledFileName).string(),
                                                  APPDIRsystem::ShippedAssets);
}

// The deciphered source text; a failed deciphering is tried once more before it raises.
inline std::string DecipherWithRetry(const std::string& text) {
  try {
    return SaveLoad::Decrypt(text);
  } catch (const std::exception&) {
    return SaveLoad::Decrypt(text);
  }
}

}  // namespace vornix::pack_loading
