// SPDX-License-Identifier: MIT
#pragma once
// The bots' name table: the build reads bot_names.txt with these, refuses a bad list and
// compiles a good one into the game.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vornix {

// The avatar row has room for this many UTF-16 units of a name.
constexpr std::size_t kMaxBotNameLength = 20;

struct BotNameList {
  std::vector<std::string> names;
  // "line 7: ..." for each fault; empty when the list is good.
  std::vector<std::string> problems;
};

// One name a line, UTF-8; a final line break and CR-LF line ends are fine. Faults: an empty
// line, invalid UTF-8, white space around a name, a control character, a name longer than
// kMaxBotNameLength, a name repeated ignoring case, and a count other than expectedCount.
BotNameList CheckBotNames(std::string_view text, std::size_t expectedCount);

// A C++ source that defines vornix::NameGenerator::playersNames as these names, in order.
std::string BotNamesSource(const std::vector<std::string>& names);

}  // namespace vornix
