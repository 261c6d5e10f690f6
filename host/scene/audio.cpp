// SPDX-License-Identifier: MIT
#include "host/scene/audio.h"

#include <cmath>
#include <map>

#include "host/base/log.h"
#include "host/scene/assets.h"
#include "host/scene/time.h"

namespace host {

namespace {

// Loads WAV clips and plays them through whichever device is installed. AudioSource keeps its own
// clock, advanced in Update, so playing state and position work even with no device. Voice ids
// belong to the device, and -1 means that no voice was handed out. The installed device is a
// borrowed pointer that nothing here deletes.
AudioDevice* g_device = nullptr;

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // WAV numbers are little-endian. The top byte is widened to unsigned before the shift, as a
  // value of 0x80 or more would not fit a signed int. Callers must make sure that four bytes are
  // there.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::vector<std::uint8_t> bytes) {
  if (bytes.size() < 12 || std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<const char*>(bytes.data()) + 8, 4) != "WAVE")
    return nullptr;
  int channels = 0, rate = 0, bits = 0;
  std::uint32_t dataSize = 0;
  bool fmt = false, data = false;
  std::size_t at = 12;
  // Walks the chunks after the 12-byte header: a 16-byte "fmt " chunk at 12 has its body at 20 and
  // the next chunk at 36. Unknown chunks are skipped.
  while (at + 8 <= bytes.size()) {
    std::string_view id(reinterpret_cast<const char*>(bytes.data()) + at, 4);
    std::uint32_t size = U32(bytes, at + 4);
    std::size_t body = at + 8;
    // A size running past the end is cut to what is left, so a truncated data chunk gives a
    // shorter clip.
    if (size > bytes.size() - body) size = static_cast<std::uint32_t>(bytes.size() - body);
    if (id == "fmt " && size >= 16) {
      if (U16(bytes, body) != 1) return nullptr;  // PCM only
      channels = U16(bytes, body + 2);
      rate = static_cast<int>(U32(bytes, body + 4));
      bits = U16(bytes, body + 14);
      fmt = true;
    } else if (id == "data") {
      dataSize = size;
      data = true;
    }
    // Chunks with an odd size are followed by one padding byte.
    at = body + size + (size & 1);
  }
  if (!fmt || !data || channels <= 0 || rate <= 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->channels = channels;
  clip->frequency = rate;
  // For example, 88200 bytes of mono 16-bit sound at 44100 Hz last one second.
  clip->length = static_cast<double>(dataSize) / (static_cast<double>(channels) * (bits / 8) * rate);
  clip->bytes = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
  // Weak pointers let a clip go once its last user drops it; the next Load reads the file again.
  // The key is the name as asked for, so "blip" and "sounds/blip.wav" are separate entries.
  static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end())
    if (auto c = it->second.lock()) return c;
  std::string rel(name);
  if (rel.find('/') == std::string::npos) rel = "sounds/" + rel;
  if (rel.size() < 4 || rel.substr(rel.size() - 4) != ".wav") rel += ".wav";
  auto bytes = Assets::ReadBytes(rel);
  if (!bytes) {
    Log::Warning("AudioClip: no sound \"" + std::string(name) + "\"");
    return nullptr;
  }
  auto stem = rel.substr(rel.rfind('/') + 1);
  stem = stem.substr(0, stem.size() - 4);
  auto clip = FromWav(stem, std::move(*bytes));
  if (!clip) {
    Log::Warning("AudioClip: \"" + std::string(name) + "\" is not a PCM WAV file");
    return nullptr;
  }
  cache[std::string(name)] = clip;
  return clip;
}

AudioDevice* AudioDevice::Current() { return g_device; }
void AudioDevice::SetCurrent(AudioDevice* device) { g_device = device; }

void AudioSource::Play() {
  if (paused_ && mainVoice_ >= 0) {
    UnPause();
    return;
  }
  // Ends the earlier voice and rewinds, so calling Play on a running clip restarts it.
  Stop();
  if (!clip) return;
  playing_ = true;
  paused_ = false;
  elapsed_ = 0;
  // Remembered even when null, so Update can tell when a different device has appeared.
  voiceDevice_ = AudioDevice::Current();
  if (auto* d = voiceDevice_; d && !mute) mainVoice_ = d->Play(clip, volume, loop, Owner() ? Owner()->Path() : "");
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (auto* d = AudioDevice::Current(); d && mainVoice_ >= 0) d->Pause(mainVoice_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (auto* d = AudioDevice::Current(); d && mainVoice_ >= 0) d->Resume(mainVoice_);
}

void AudioSource::Stop() {
  if (auto* d = AudioDevice::Current(); d && mainVoice_ >= 0) d->Stop(mainVoice_);
  mainVoice_ = -1;
  playing_ = false;
  paused_ = false;
  elapsed_ = 0;
}

// The entry is kept without a device or when muted, so OneShotsPlaying still follows the clip's
// length.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  Voice v;
  v.length = oneShot->length;
  if (auto* d = AudioDevice::Current(); d && !mute)
    v.id = d->Play(oneShot, volume * volumeScale, false, Owner() ? Owner()->Path() : "");
  oneShots_.push_back(v);
}

bool AudioSource::IsPlaying() const { return playing_ && !paused_; }

void AudioSource::Start() {
  Component::Start();
  // A clip already started by code is not restarted.
  if (playOnAwake && clip && !playing_) Play();
}

void AudioSource::Update() {
  Component::Update();
  double dt = Time::DeltaTime();
  // The device may open after the first frames (the window backend opens it off the start-up
  // path): a looping clip that began without one is handed to it once it is there.
  if (playing_ && !paused_ && loop && clip && !mute && mainVoice_ < 0 && AudioDevice::Current() != voiceDevice_) {
    voiceDevice_ = AudioDevice::Current();
    if (voiceDevice_) mainVoice_ = voiceDevice_->Play(clip, volume, loop, Owner() ? Owner()->Path() : "");
  }
  if (playing_ && !paused_ && clip) {
    elapsed_ += dt;
    if (elapsed_ >= clip->length) {
      // Looping carries the excess over: 2.1 seconds into a 2 second clip becomes 0.1. A clip of
      // zero length ends even when looping, as fmod by zero has no usable result.
      if (loop && clip->length > 0)
        elapsed_ = std::fmod(elapsed_, clip->length);
      else {
        mainVoice_ = -1;  // the device's voice ended by itself
        playing_ = false;
        elapsed_ = 0;
      }
    }
  }
  // One-shots run on their own clocks and go on while the main clip is paused.
  for (auto& v : oneShots_) v.elapsed += dt;
  std::erase_if(oneShots_, [](const Voice& v) { return v.elapsed >= v.length; });
}

void AudioSource::OnDisable() {
  Stop();
  if (auto* d = AudioDevice::Current())
    for (auto& v : oneShots_)
      if (v.id >= 0) d->Stop(v.id);
  oneShots_.clear();
  Component::OnDisable();
}

void AudioSource::OnDestroy() { Component::OnDestroy(); }

}  // namespace host
