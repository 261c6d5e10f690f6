/*
 * Applies and keeps the player's settings. The music switch lives in the progress record, reached
 * through the manager; the others live in prefs_, which is written out at each change. A setter
 * stores the value, applies it and then raises OnChanged, so listeners read the new state.
 * ManagerLoaded applies what was kept, except the language, which
 * PlayerPreferences::ApplyChosenLanguage handles.
 */
#include "app/settings/qc_player_settings.h"

#include <algorithm>

#include "app/startup/manager.h"
#include "core/services/q_language_service.h"
#include "host/base/log.h"
#include "host/scene/input.h"

namespace brainory {

std::shared_ptr<vornix::game::UserData> QC_PlayerSettings::UserData() const {
  // Null before ManagerLoaded has run, or when the manager is of another type; callers have to
  // test for it.
  auto* m = dynamic_cast<Manager*>(manager_.get());
  return m ? m->userData() : nullptr;
}

bool QC_PlayerSettings::MusicOn() const {
  auto user = UserData();
  return user && user->playGameMusic;
}

void QC_PlayerSettings::ManagerLoaded(vornix::IGameManager* manager) {
  // Has to come first: MusicOn below finds the progress record through it.
  manager_ = manager;
  prefs_ = PlayerPreferences::Load();
  if (auto* m = music.get()) m->Play(MusicOn());
  ApplySounds();
  if (applyExplanationCard) applyExplanationCard(prefs_.explanationCard);
  if (prefs_.fullScreen != host::Screen::FullScreen()) host::Screen::SetFullScreen(prefs_.fullScreen);
  Changed();
}

void QC_PlayerSettings::SetMusic(bool on) {
  if (auto user = UserData()) {
    user->playGameMusic = on;
    user->Save();
  } else {
    host::Log::Warning("QC_PlayerSettings: no progress to keep the music switch in");
  }
  if (auto* m = music.get()) m->Play(on);
  Changed();
}

void QC_PlayerSettings::SetSounds(bool on) {
  prefs_.sounds = on;
  prefs_.Save();
  ApplySounds();
  Changed();
}

void QC_PlayerSettings::SetExplanationCard(bool on) {
  prefs_.explanationCard = on;
  prefs_.Save();
  if (applyExplanationCard) applyExplanationCard(on);
  Changed();
}

void QC_PlayerSettings::ToggleFullScreen() {
  if (auto* f = settingsFunction.get())
    f->ToggleFullscreen();
  else
    host::Screen::SetFullScreen(!host::Screen::FullScreen());
  // Keeps the state read back from the screen, not the one asked for.
  prefs_.fullScreen = host::Screen::FullScreen();
  prefs_.Save();
  Changed();
}

// The code is not checked here, so pass one from Languages(): ApplyChosenLanguage would ignore
// another at the next start.
void QC_PlayerSettings::SetLanguage(const std::string& code) {
  prefs_.language = code;
  prefs_.Save();
  vornix::QLanguageService::SetInterfaceLanguage(code);
  Changed();
}

std::string QC_PlayerSettings::Language() {
  vornix::QLanguageService::Fields();  // the texts loaded, so the language is the one they are in
  return vornix::QLanguageService::Instance().Lang();
}

std::string QC_PlayerSettings::NextLanguage() {
  const auto& offered = PlayerPreferences::Languages();
  auto at = std::find(offered.begin(), offered.end(), Language());
  // From "ru" this gives "en"; from "en", the last, or from a language not offered, it gives "ru".
  return at == offered.end() || at + 1 == offered.end() ? offered.front() : *(at + 1);
}

void QC_PlayerSettings::ResetProgress() {
  if (auto user = UserData())
    user->ClearProgress();
  else
    host::Log::Warning("QC_PlayerSettings: no progress to reset");
  Changed();
}

void QC_PlayerSettings::ApplySounds() {
  if (auto* e = effects.get()) e->mute = !prefs_.sounds;
}

void QC_PlayerSettings::Changed() { OnChanged(); }

}  // namespace brainory
