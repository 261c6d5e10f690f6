// SPDX-License-Identifier: MIT
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace vornix {

class NameGenerator {
 public:
  // Display names for bots, from bot_names.txt; the build checks the file and compiles it in.
  static const std::span<const std::string_view> playersNames;

  // Any entry of the table, each as likely as the others, from the shared random source.
  static std::string GetRandomUserName();
};

}  // namespace vornix
