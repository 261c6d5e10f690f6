#pragma once
// The sound player a screen plays its effects through (the game layer's QAudioControl).
#include <memory>

#include "host/scene/audio.h"

namespace vornix {

class IAudioControl {
 public:
  virtual ~IAudioControl() = default;
  // Once, over whatever plays; an empty clip is ignored.
  virtual void PlayClip(const std::shared_ptr<host::AudioClip>& clip) = 0;
};

}  // namespace vornix
