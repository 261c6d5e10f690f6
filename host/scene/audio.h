// SPDX-License-Identifier: MIT
#pragma once
// Sound: clips loaded by name from the assets folder, players on scene objects, and the device
// a backend supplies (SDL2_mixer in the window, a recorder in headless runs, nothing at all).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/game_object.h"

namespace host {

struct AudioClip {
  std::string name;
  std::vector<std::uint8_t> bytes;  // the WAV file
  double length = 0;                // seconds
  int frequency = 0;
  int channels = 0;

  // "blip" or "sounds/blip.wav": a WAV file under the assets folder's sounds/ (cached by name).
  // nullptr, with a warning, when it is missing or not a PCM WAV file.
  static std::shared_ptr<AudioClip> Load(std::string_view name);
  // From WAV bytes; nullptr when they are not a PCM WAV file.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::vector<std::uint8_t> bytes);
};

// Voices play clips; ids are the device's. Main thread only.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, const std::string& sourcePath) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;

  // The device the frame loop's backend installed; nullptr when sound is off.
  static AudioDevice* Current();
  static void SetCurrent(AudioDevice* device);
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  // Plays the clip from the start (or resumes it after Pause).
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Plays a clip once over whatever plays; several overlap.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  // The main clip is playing (not paused, not finished).
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  // Seconds into the main clip.
  double PlaybackTime() const { return elapsed_; }
  std::size_t OneShotsPlaying() const { return oneShots_.size(); }

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Voice {
    int id = -1;
    double elapsed = 0;
    double length = 0;
  };
  int mainVoice_ = -1;
  AudioDevice* voiceDevice_ = nullptr;  // the device the main clip was last handed to
  bool playing_ = false;
  bool paused_ = false;
  double elapsed_ = 0;
  std::vector<Voice> oneShots_;
};

}  // namespace host
