/*
 * Plays one-shot effects through the AudioSource on the game manager's object. PlayFile and the
 * click handler set up in Start both end in PlayClip, which gets the source from audioSource().
 * That lookup is cached in m_audioSource, and ManagerLoaded replaces it along with the manager.
 */
#include "app/audio/q_audio_control.h"

#include "core/services/dependency_service.h"
#include "core/ui/q_game_manager.h"
#include "host/base/log.h"
#include "host/scene/controls.h"

namespace brainory {

host::AudioSource* QAudioControl::audioSource() {
  if (!manager)
    manager = vornix::DependencyService::GetInstance<vornix::IGameManager>().get();
  // Tried again on each call while the cached reference is empty, so a source that appears later
  // is still found.
  if (!m_audioSource)
    if (auto* object = manager.Object()) m_audioSource = object->GetComponent<host::AudioSource>();
  return m_audioSource.get();
}

void QAudioControl::PlayClip(const std::shared_ptr<host::AudioClip>& clip) {
  if (!clip) return;
  if (auto* source = audioSource()) source->PlayOneShot(clip);
}

void QAudioControl::PlayFile(std::string_view file) {
  auto clip = host::AudioClip::Load(file);
  if (!clip) {
    host::Log::Warning("QAudioControl: cannot play \"" + std::string(file) + "\"");
    return;
  }
  if (!audioSource()) {
    host::Log::Warning("QAudioControl: no effects player for \"" + std::string(file) + "\"");
    return;
  }
  PlayClip(clip);
}

void QAudioControl::ManagerLoaded(vornix::IGameManager* m) {
  manager = m;
  // Cleared first, so that a manager without an object does not leave the earlier manager's source
  // in use.
  m_audioSource = nullptr;
  if (auto* object = manager.Object()) m_audioSource = object->GetComponent<host::AudioSource>();
}

void QAudioControl::Start() {
  Component::Start();
  // Checked once: a clip set only after Start gets no click handler, while one swapped later is
  // played, since the handler reads the field at the click.
  if (!onClickAudio) return;
  auto* button = GetComponent<host::Button>();
  if (!button) return;
  host::Ref<QAudioControl> self(this);
  button->onClick += [self] {
    if (auto* me = self.get()) me->PlayClip(me->onClickAudio);
  };
}

}  // namespace brainory
