// SPDX-License-Identifier: MIT
#include "host/scene/assets.h"

#include <fstream>
#include <iterator>

#include "host/base/data_folder.h"
#include "host/base/log.h"

namespace host {

namespace {
// Maps relative names to files under one root folder, which is looked up on first use and can be
// replaced through SetRoot. ReadBytes goes through Resolve, so its path rules apply to reads too.
std::filesystem::path& RootRef() {
  static std::filesystem::path root = ShippedDataFolder();
  return root;
}
}  // namespace

const std::filesystem::path& Assets::Root() { return RootRef(); }

void Assets::SetRoot(std::filesystem::path root) { RootRef() = std::move(root); }

std::optional<std::filesystem::path> Assets::Resolve(std::string_view relative) {
  std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute() || rel.has_root_name()) {
    Log::Warning("Assets: refused the path \"" + std::string(relative) + "\"");
    return std::nullopt;
  }
  // Normalising first lets "a/../b.wav" pass as "b.wav", while "a/../../b.wav" keeps a leading
  // ".." and is refused.
  for (auto& part : rel.lexically_normal())
    if (part == "..") {
      Log::Warning("Assets: refused the path \"" + std::string(relative) + "\" (outside the assets folder)");
      return std::nullopt;
    }
  return Root() / rel.lexically_normal();
}

std::optional<std::vector<std::uint8_t>> Assets::ReadBytes(std::string_view relative) {
  auto path = Resolve(relative);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    Log::Warning("Assets: cannot read " + path->string());
    return std::nullopt;
  }
  // Stream buffer iterators copy raw bytes without skipping whitespace; an empty file gives an
  // empty vector, not nullopt.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace host
