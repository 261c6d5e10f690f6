// SPDX-License-Identifier: MIT
#include "app/startup/run_context.h"

#include <filesystem>

#include "core/content/save_load.h"
#include "host/base/log.h"
#include "host/scene/assets.h"

namespace brainory {

// Turns the language setting into a language code and loads that language's texts through
// ReadShipped, which answers nullopt both for a missing file and, after logging it, for a read
// that throws a std::exception.
std::string RunContext::SettingLanguage() const {
  return vornix::Language::FromSetting(settings_.Get(vornix::Settings::Language, vornix::Language::kDefault));
}

void RunContext::UseLanguage(const std::string& code) {
  vornix::Texts::Use(std::make_shared<const vornix::Language>(vornix::Language::Load(code, &ReadShipped)));
}

std::optional<std::string> RunContext::ReadShipped(const std::string& name) {
  using vornix::SaveLoad;
  try {
    // Android skips this branch even with an empty root, so its reads stay with SaveLoad.
    if (!SaveLoad::IsAndroid() && SaveLoad::Roots().shippedAssets.empty()) {
      // Programs that never set the storage roots read from the host's assets folder.
      auto path = host::Assets::Resolve(name);
      // A name that resolves to a folder counts as missing too.
      if (!path || !std::filesystem::is_regular_file(*path)) return std::nullopt;
      return SaveLoad::DecodeText(SaveLoad::ReadAllBytes(*path));
    }
    if (!SaveLoad::FileExist(name, vornix::StorageRoot::ShippedAssets)) return std::nullopt;
    return SaveLoad::ReadString(name, vornix::StorageRoot::ShippedAssets);
  } catch (const std::exception& e) {
    host::Log::Error("RunContext > cannot read " + name + ": " + e.what());
    return std::nullopt;
  }
}

}  // namespace brainory
