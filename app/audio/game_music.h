// SPDX-License-Identifier: MIT
#pragma once
// Background music on the main camera's audio player, bound to the scene's music controls.
#include "core/ui/game_manager.h"
#include "host/scene/audio.h"

namespace brainory {

class GameMusic : public host::Component, public vornix::ManagerLoadedListener {
 public:
  // The main camera's player, looked up on every use; nullptr without one.
  host::AudioSource* player() const;

  // Starts the music, or resumes it where it was paused.
  void PlayMusic();
  // Pauses it; PlayMusic resumes at the same place.
  void StopMusic();
  void ToggleMusic();
  void Play(bool play);

  void ManagerLoaded(vornix::GameManager*) override {}
};

}  // namespace brainory
