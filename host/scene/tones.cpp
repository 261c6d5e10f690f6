// SPDX-License-Identifier: MIT
#include "host/scene/tones.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 22050;

// Lowest byte first, as WAV requires: 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

std::vector<std::uint8_t> ToneWav(const std::vector<Note>& notes, double volume) {
  std::vector<std::int16_t> samples;
  for (auto [freq, seconds] : notes) {
    // The fraction is dropped: half a second gives 11025 samples.
    int n = static_cast<int>(seconds * kRate);
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / kRate;
      // Rises over 5 ms and falls over the last 30 ms, so notes join without clicks; at 1 ms it is
      // 0.2. A volume from 0 to 1 keeps the sample within 16 bits.
      double env = std::min(1.0, std::min(t / 0.005, (seconds - t) / 0.03));
      samples.push_back(static_cast<std::int16_t>(std::sin(2 * kPi * freq * t) * env * volume * 32767));
    }
  }
  std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> b;
  b.reserve(44 + data);
  auto tag = [&](const char* s) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(s[i]));
  };
  tag("RIFF");
  // Counts the bytes after this field: the 44-byte header less its first 8, plus the samples.
  PutU32(b, 36 + data);
  tag("WAVE");
  tag("fmt ");
  PutU32(b, 16);
  PutU16(b, 1);
  PutU16(b, 1);
  PutU32(b, kRate);
  // Bytes per second: one channel of two-byte samples.
  PutU32(b, kRate * 2);
  PutU16(b, 2);
  PutU16(b, 16);
  tag("data");
  PutU32(b, data);
  for (auto s : samples) PutU16(b, static_cast<std::uint16_t>(s));
  return b;
}

}  // namespace host
