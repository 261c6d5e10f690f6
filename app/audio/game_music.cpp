// SPDX-License-Identifier: MIT
#include "app/audio/game_music.h"

#include "host/scene/camera.h"

namespace brainory {

// Starts, pauses and toggles the AudioSource on the main camera; player() finds it anew on each
// call, so a change of camera needs no update here, and without a camera or source the calls do
// nothing.
host::AudioSource* GameMusic::player() const {
  auto* cam = host::Camera::Main();
  return cam ? cam->GetComponent<host::AudioSource>() : nullptr;
}

void GameMusic::PlayMusic() {
  auto* p = player();
  if (!p || p->IsPlaying()) return;
  p->Play();  // resumes after a pause
}

void GameMusic::StopMusic() {
  if (auto* p = player()) p->Pause();
}

void GameMusic::ToggleMusic() {
  auto* p = player();
  if (!p) return;
  if (p->IsPlaying())
    StopMusic();
  else
    PlayMusic();
}

void GameMusic::Play(bool play) {
  if (play)
    PlayMusic();
  else
    StopMusic();
}

}  // namespace brainory
