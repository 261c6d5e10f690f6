// SPDX-License-Identifier: MIT
#pragma once
// Sound effects on the game manager's audio player: a button's click sound, or clips other code
// asks for (answer sounds). Effects overlap rather than cut each other off.
#include <memory>
#include <string_view>

#include "core/ui/game_manager.h"
#include "core/ui/game_manager_ref.h"
#include "host/scene/audio.h"

namespace brainory {

class EffectsPlayer : public host::Component, public vornix::ManagerLoadedListener {
 public:
  // Played on a click of the button on the same object; may be empty.
  std::shared_ptr<host::AudioClip> onClickAudio;
  vornix::GameManagerRef manager;

  // The effects player: the audio player on the game manager's object (the registered game
  // manager until ManagerLoaded came).
  host::AudioSource* audioSource();

  // Once, over whatever plays; an empty clip is ignored.
  void PlayClip(const std::shared_ptr<host::AudioClip>& clip);
  // A clip from the shipped sounds, by name; a missing one is logged as a warning.
  void PlayFile(std::string_view file);

  void ManagerLoaded(vornix::GameManager* manager) override;
  void Start() override;

 private:
  host::Ref<host::AudioSource> audioSource_;
};

}  // namespace brainory
