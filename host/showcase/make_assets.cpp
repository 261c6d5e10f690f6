// Writes the small generated assets the host ships: short sound effects (sine blips) and the
// showcase picture. brainory_make_assets ASSETS_DIR
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "host/scene/pictures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  // Low byte first, as WAV requires, whatever the machine's own byte order: 0x01020304 is stored
  // as 04 03 02 01.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Mono 16-bit PCM: notes played one after another, each with a short fade in and out.
std::vector<std::uint8_t> Wav(const std::vector<std::pair<double, double>>& notes, double volume) {
  const int rate = 22050;
  std::vector<std::int16_t> samples;
  for (auto [freq, seconds] : notes) {
    // The fraction of a sample is dropped: 0.09 s gives 1984 samples, not 1984.5.
    int n = static_cast<int>(seconds * rate);
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / rate;
      // Rises over the first 5 ms and falls over the last 30 ms, so notes meet near silence
      // without a click. A note under 35 ms would not reach full level.
      double env = std::min(1.0, std::min(t / 0.005, (seconds - t) / 0.03));
      // A volume of at most 1 keeps the product within 16 bits; 0.5 peaks near 16383.
      samples.push_back(static_cast<std::int16_t>(std::sin(2 * kPi * freq * t) * env * volume * 32767));
    }
  }
  std::vector<std::uint8_t> b;
  // Copies exactly four characters, without the terminating zero.
  auto tag = [&](const char* s) { b.insert(b.end(), s, s + 4); };
  std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  PutU32(b, 36 + data);
  // The size counts what follows this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36, plus the samples.
  tag("WAVE");
  tag("fmt ");
  PutU32(b, 16);
  PutU16(b, 1);
  PutU16(b, 1);
  PutU32(b, rate);
  PutU32(b, rate * 2);
  PutU16(b, 2);
  PutU16(b, 16);
  tag("data");
  PutU32(b, data);
  for (auto s : samples) PutU16(b, static_cast<std::uint16_t>(s));
  return b;
}

// A round badge with a star, in the game's colours.
host::Texture Badge(int size) {
  host::Texture t(size, size);
  double c = (size - 1) / 2.0, r = size / 2.0 - 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double dx = x - c, dy = c - y, d = std::sqrt(dx * dx + dy * dy);
      // Pixels outside the circle keep what the new texture held.
      if (d > r) continue;
      double a = std::atan2(dy, dx) - kPi / 2;
      // Star radius by angle: five points.
      double k = std::fmod(std::fabs(a) + 100 * kPi / 5, 2 * kPi / 5) / (2 * kPi / 5);
      // k runs from 0 to 1 across one point of the star. Both ends give a tip at 0.70 r and the
      // middle a notch at 0.38 r; at size 256, r is 126, so about 88 and 48 pixels.
      double star = r * (0.38 + 0.32 * std::fabs(1 - 2 * k));
      host::Color col = d < star ? host::Color{1.0f, 0.84f, 0.25f, 1} : host::Color{0.16f, 0.47f, 0.93f, 1};
      // Set last so the rim wins, about 10 pixels wide at size 256.
      if (d > r - size * 0.04) col = host::Color::White();
      t.SetPixel(x, y, col);
    }
  t.name = "showcase";
  return t;
}

bool Write(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Empty bytes count as failure, so a picture that did not encode is reported too.
  return static_cast<bool>(out) && !bytes.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: brainory_make_assets ASSETS_DIR\n";
    return 2;
  }
  std::filesystem::path root = argv[1];
  // Stops at the first failure; files already written stay.
  bool ok = Write(root / "sounds" / "click.wav", Wav({{880, 0.08}}, 0.5)) &&
            Write(root / "sounds" / "correct.wav", Wav({{660, 0.09}, {990, 0.16}}, 0.5)) &&
            Write(root / "sounds" / "incorrect.wav", Wav({{220, 0.12}, {165, 0.2}}, 0.5)) &&
            Write(root / "pictures" / "showcase.png", host::EncodePng(Badge(256)));
  if (!ok) std::cerr << "brainory_make_assets: could not write into " << root << "\n";
  return ok ? 0 : 1;
}
