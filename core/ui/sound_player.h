#pragma once
// The sound player a screen plays its effects through (the game layer's EffectsPlayer).
#include <memory>

#include "host/scene/audio.h"

namespace vornix {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Once, over whatever plays; an empty clip is ignored.
  virtual void PlayClip(const std::shared_ptr<host::AudioClip>& clip) = 0;
};

}  // namespace vornix
