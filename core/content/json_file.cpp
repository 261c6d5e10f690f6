// SPDX-License-Identifier: MIT
#include "core/content/json_file.h"

namespace vornix::json_file {

void SetAside(const std::filesystem::path& path, const std::string& reason) {
  auto aside = path;
  aside += ".bad";
  std::error_code ec;
  std::filesystem::remove(aside, ec);  // a link in its place goes, and is never followed
  std::filesystem::rename(path, aside, ec);
  host::Log::Error("json_file > " + path.filename().string() + " does not read back (" + reason + ")" +
                   (ec ? "; could not set it aside: " + ec.message() : "; kept as " + aside.filename().string()));
}

}  // namespace vornix::json_file
