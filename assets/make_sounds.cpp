// SPDX-License-Identifier: MIT
// Writes the game's sound effects into the assets folder: short sine blips for a click and for
// a right and a wrong answer. brainory_make_sounds ASSETS_DIR
#include <filesystem>
#include <fstream>
#include <iostream>

#include "host/scene/tones.h"

namespace {

bool Write(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out) && !bytes.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: brainory_make_sounds ASSETS_DIR\n";
    return 2;
  }
  std::filesystem::path sounds = std::filesystem::path(argv[1]) / "sounds";
  bool ok = Write(sounds / "click.wav", host::ToneWav({{880, 0.08}}, 0.5)) &&
            Write(sounds / "correct.wav", host::ToneWav({{660, 0.09}, {990, 0.16}}, 0.5)) &&
            Write(sounds / "incorrect.wav", host::ToneWav({{220, 0.12}, {165, 0.2}}, 0.5));
  if (!ok) std::cerr << "brainory_make_sounds: could not write into " << sounds << "\n";
  return ok ? 0 : 1;
}
