// SPDX-License-Identifier: MIT
#include "app/settings/player_settings.h"

#include <algorithm>

#include "app/startup/manager.h"
#include "core/services/language.h"
#include "host/base/log.h"
#include "host/scene/input.h"

namespace brainory {

// Keeps the player's choices in two places, the music switch in the progress record and the rest
// in prefs_, and brings the running game in line with them. A setter stores its value, hands it to
// the object or callback that acts on it, if there is one, and ends in Changed, which raises
// OnChanged. ManagerLoaded must come before the setters: each save writes all of prefs_, so an
// earlier one would put defaults over the kept choices.
std::shared_ptr<vornix::game::UserData> PlayerSettings::UserData() const {
  auto* m = appManager.get();
  return m ? m->userData() : nullptr;
}

bool PlayerSettings::MusicOn() const {
  auto user = UserData();
  return user && user->playGameMusic;
}

void PlayerSettings::ManagerLoaded(vornix::GameManager* manager) {
  prefs_ = PlayerPreferences::Load();
  if (auto* m = music.get()) m->Play(MusicOn());
  ApplySounds();
  if (applyExplanationCard) applyExplanationCard(prefs_.explanationCard);
  // The mode is switched only when the kept one differs from the present one.
  if (prefs_.fullScreen != host::Screen::FullScreen()) host::Screen::SetFullScreen(prefs_.fullScreen);
  Changed();
}

void PlayerSettings::SetMusic(bool on) {
  if (auto user = UserData()) {
    user->playGameMusic = on;
    user->Save();
  } else {
    host::Log::Warning("PlayerSettings: no progress to keep the music switch in");
  }
  // Runs without a progress record too, so the switch still works for this run.
  if (auto* m = music.get()) m->Play(on);
  Changed();
}

void PlayerSettings::SetSounds(bool on) {
  prefs_.sounds = on;
  prefs_.Save();
  ApplySounds();
  Changed();
}

void PlayerSettings::SetExplanationCard(bool on) {
  prefs_.explanationCard = on;
  prefs_.Save();
  if (applyExplanationCard) applyExplanationCard(on);
  Changed();
}

void PlayerSettings::ToggleFullScreen() {
  if (auto* f = settingsFunction.get())
    f->ToggleFullscreen();
  else
    host::Screen::SetFullScreen(!host::Screen::FullScreen());
  // Taken from the screen after the toggle, not worked out, so the mode the screen reports is what
  // gets kept.
  prefs_.fullScreen = host::Screen::FullScreen();
  prefs_.Save();
  Changed();
}

void PlayerSettings::SetLanguage(const std::string& code) {
  prefs_.language = code;
  prefs_.Save();
  if (useLanguage) useLanguage(code);
  Changed();
}

std::string PlayerSettings::Language() { return vornix::Texts::Current().Code(); }

std::string PlayerSettings::NextLanguage() {
  const auto& offered = PlayerPreferences::Languages();
  auto at = std::find(offered.begin(), offered.end(), Language());
  // With "ru" and "en" offered, "ru" leads to "en"; "en" is the last and wraps round to "ru", and
  // a shown language outside the list also leads to "ru".
  return at == offered.end() || at + 1 == offered.end() ? offered.front() : *(at + 1);
}

void PlayerSettings::ResetProgress() {
  if (auto user = UserData())
    user->ClearProgress();
  else
    host::Log::Warning("PlayerSettings: no progress to reset");
  Changed();
}

void PlayerSettings::ApplySounds() {
  if (auto* e = effects.get()) e->mute = !prefs_.sounds;
}

void PlayerSettings::Changed() { OnChanged(); }

}  // namespace brainory
