// SPDX-License-Identifier: MIT
// bot_names_check: checks the bots' name list and writes it out as a C++ source.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/game/bot_names_check.h"

// Reads the name list in binary, so that the check sees the line ends as they are, and reports
// each fault with the file's name. A good list is turned into a C++ source if --out is given; a
// list with faults or a failed write ends with exit code 1.
int main(int argc, char** argv) {
  CLI::App app{"bot_names_check: checks the bots' name list (one name a line, UTF-8) and compiles it"};
  std::string in, out;
  std::size_t count = 0;
  app.add_option("names", in, "the name list")->required()->check(CLI::ExistingFile);
  app.add_option("--count", count, "how many names the list must hold")->required();
  app.add_option("--out", out, "the C++ source to write when the list is good");
  CLI11_PARSE(app, argc, argv);

  std::ifstream file(in, std::ios::binary);
  if (!file) {
    std::cerr << in << ": cannot read\n";
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();
  auto list = vornix::CheckBotNames(text.str(), count);
  if (!list.problems.empty()) {
    for (const auto& p : list.problems) std::cerr << in << ": " << p << "\n";
    // No stale table may survive a bad list.
    if (!out.empty()) std::filesystem::remove(out);
    return 1;
  }
  if (!out.empty()) {
    // Written beside the target and renamed once complete, so a failed write leaves the earlier
    // source as it was. The inner block closes the stream before the rename.
    auto temp = out + ".tmp";
    {
      std::ofstream o(temp, std::ios::binary);
      o << vornix::BotNamesSource(list.names);
      if (!o) {
        std::cerr << temp << ": cannot write\n";
        return 1;
      }
    }
    std::filesystem::rename(temp, out);
  }
  return 0;
}
