// SPDX-License-Identifier: MIT
#pragma once
// Short sound effects made of sine notes, as the bytes of a WAV file (mono, 16-bit PCM,
// 22050 Hz): the notes play one after another, each with a short fade in and out.
#include <cstdint>
#include <vector>

namespace host {

struct Note {
  double frequency;  // Hz
  double seconds;
};

std::vector<std::uint8_t> ToneWav(const std::vector<Note>& notes, double volume);

}  // namespace host
