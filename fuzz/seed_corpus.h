// SPDX-License-Identifier: MIT
#pragma once
// A folder of numbered seed files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzz {

struct Corpus {
  std::filesystem::path dir;
  int n = 0;
  void Add(const std::vector<std::uint8_t>& b) {
    std::ofstream out(dir / ("seed-" + std::to_string(n++)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
};

}  // namespace fuzz
