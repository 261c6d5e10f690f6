// SPDX-License-Identifier: MIT
#pragma once
// Reference streams written by the .NET runtime, kept beside the tests.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace nrbf_test {

// Locates reference files under the directory named by BRAINORY_SOURCE_DIR, or the working
// directory when it is unset, and loads them as text or JSON. LoadJson goes through ReadText,
// which throws if the file cannot be opened. The hex helpers turn dumps into bytes and back.
inline std::string VectorPath(std::string_view name) {
  const char* root = std::getenv("BRAINORY_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/core/formats/nrbf/vectors/" + std::string(name);
}

inline std::string ReadText(std::string_view name) {
  std::ifstream in(VectorPath(name));
  if (!in) throw std::runtime_error("missing vector file " + VectorPath(name));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline nlohmann::json LoadJson(std::string_view name) { return nlohmann::json::parse(ReadText(name)); }

inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  // ORing with 0x20 folds upper case to lower, so 'F' and 'f' both give 15. Callers must pass hex
  // digits only.
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    if (hex[i] == '\n') break;
    out.push_back(static_cast<std::uint8_t>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
  }
  return out;
}

inline std::string ToHex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (auto b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

}  // namespace nrbf_test
