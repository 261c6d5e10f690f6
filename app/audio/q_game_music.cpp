/*
 * Starts, pauses and toggles the music on the main camera's audio source. No playing state is kept
 * here: each call asks the player itself, and does nothing when there is no camera or no source on
 * it.
 */
#include "app/audio/q_game_music.h"

#include "host/scene/camera.h"

namespace brainory {

host::AudioSource* QGameMusic::player() const {
  auto* cam = host::Camera::Main();
  return cam ? cam->GetComponent<host::AudioSource>() : nullptr;
}

void QGameMusic::PlayMusic() {
  auto* p = player();
  if (!p || p->IsPlaying()) return;
  p->Play();  // resumes after a pause
}

void QGameMusic::StopMusic() {
  if (auto* p = player()) p->Pause();
}

void QGameMusic::ToggleMusic() {
  auto* p = player();
  if (!p) return;
  if (p->IsPlaying())
    StopMusic();
  else
    PlayMusic();
}

void QGameMusic::Play(bool play) {
  if (play)
    PlayMusic();
  else
    StopMusic();
}

}  // namespace brainory
