#include "app/audio/effects_player.h"

#include "core/services/dependency_service.h"
#include "core/ui/game_manager_base.h"
#include "host/base/log.h"
#include "host/scene/controls.h"

namespace brainory {

host::AudioSource* EffectsPlayer::audioSource() {
  if (!manager)
    manager = vornix::DependencyService::GetInstance<vornix::GameManager>().get();
  if (!m_audioSource)
    if (auto* object = manager.Object()) m_audioSource = object->GetComponent<host::AudioSource>();
  return m_audioSource.get();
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
  if (!audioSource()) {
    host::Log::Warning("EffectsPlayer: no effects player for \"" + std::string(file) + "\"");
    return;
  }
  PlayClip(clip);
}

void EffectsPlayer::ManagerLoaded(vornix::GameManager* m) {
  manager = m;
  m_audioSource = nullptr;
  if (auto* object = manager.Object()) m_audioSource = object->GetComponent<host::AudioSource>();
}

void EffectsPlayer::Start() {
  Component::Start();
  if (!onClickAudio) return;
  auto* button = GetComponent<host::Button>();
  if (!button) return;
  host::Ref<EffectsPlayer> self(this);
  button->onClick += [self] {
    if (auto* me = self.get()) me->PlayClip(me->onClickAudio);
  };
}

}  // namespace brainory
