// SPDX-License-Identifier: MIT
#include "app/audio/effects_player.h"

#include "core/services/dependency_service.h"
#include "core/ui/game_manager_base.h"
#include "host/base/log.h"
#include "host/scene/controls.h"

namespace brainory {

// Plays one-shot clips through the AudioSource on the game manager's object. The lookup is lazy:
// with no manager held it asks DependencyService, and the component it finds is cached in
// audioSource_. ManagerLoaded replaces both, and clicks and file names both end in PlayClip.
host::AudioSource* EffectsPlayer::audioSource() {
  if (!manager)
    manager = vornix::DependencyService::GetInstance<vornix::GameManager>().get();
  if (!audioSource_)
    if (auto* object = manager.Object()) audioSource_ = object->GetComponent<host::AudioSource>();
  return audioSource_.get();
}

void EffectsPlayer::PlayClip(const std::shared_ptr<host::AudioClip>& clip) {
  if (!clip) return;
  if (auto* source = audioSource()) source->PlayOneShot(clip);
}

void EffectsPlayer::PlayFile(std::string_view file) {
  auto clip = host::AudioClip::Load(file);
  if (!clip) {
    host::Log::Warning("EffectsPlayer: cannot play \"" + std::string(file) + "\"");
    return;
  }
  // PlayClip drops the clip silently when there is no source, so the check is made here first to
  // leave a warning.
  if (!audioSource()) {
    host::Log::Warning("EffectsPlayer: no effects player for \"" + std::string(file) + "\"");
    return;
  }
  PlayClip(clip);
}

void EffectsPlayer::ManagerLoaded(vornix::GameManager* m) {
  manager = m;
  // Cleared first because a manager without an object skips the next assignment, which would leave
  // the previous manager's source in use.
  audioSource_ = nullptr;
  if (auto* object = manager.Object()) audioSource_ = object->GetComponent<host::AudioSource>();
}

void EffectsPlayer::Start() {
  Component::Start();
  if (!onClickAudio) return;
  auto* button = GetComponent<host::Button>();
  if (!button) return;
  host::Ref<EffectsPlayer> self(this);
  button->onClick += [self] {
    // The clip is read at click time, so one swapped in later is played, but an object whose clip
    // was empty at Start has no handler.
    if (auto* me = self.get()) me->PlayClip(me->onClickAudio);
  };
}

}  // namespace brainory
