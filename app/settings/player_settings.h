// SPDX-License-Identifier: MIT
#pragma once
// The player's settings: music (the progress record's music switch), sounds, the explanation
// card, full screen, the interface language, and forgetting the opened levels. Each change is applied at once and kept;
// everything kept is applied again once the game has loaded.
#include <functional>
#include <memory>
#include <string>

#include "app/audio/game_music.h"
#include "app/settings/player_preferences.h"
#include "app/startup/settings_function.h"
#include "core/game/user_data.h"
#include "core/ui/game_manager.h"
#include "host/base/event.h"
#include "host/scene/audio.h"

namespace brainory {

class Manager;

class PlayerSettings : public host::Component, public vornix::ManagerLoadedListener {
 public:
  // The application manager, whose progress keeps the music switch; set by the scene.
  host::Ref<Manager> appManager;
  host::Ref<GameMusic> music;
  // The effects player (the manager's): muted while sounds are off.
  host::Ref<host::AudioSource> effects;
  host::Ref<SettingsFunction> settingsFunction;
  // Hands the explanation-card choice to the game screen; set by the scene.
  std::function<void(bool)> applyExplanationCard;
  // Shows the interface in a language; set by the scene (the run's start-up object does it).
  std::function<void(const std::string&)> useLanguage;
  // After every change, for the switches that show them.
  host::Event<> OnChanged;

  const PlayerPreferences& Preferences() const { return prefs_; }
  bool MusicOn() const;

  void SetMusic(bool on);
  void SetSounds(bool on);
  void SetExplanationCard(bool on);
  void ToggleFullScreen();
  // The interface language: every text on the screens follows at once, and the next starts
  // open in it.
  void SetLanguage(const std::string& code);
  // The interface language shown now.
  static std::string Language();
  // The next of the offered languages after the one shown now.
  static std::string NextLanguage();
  // Closes every level but the first of each category again; score and games stay.
  void ResetProgress();

  // Reads the kept preferences and applies them with the progress's music switch.
  void ManagerLoaded(vornix::GameManager* manager) override;

 private:
  std::shared_ptr<vornix::game::UserData> UserData() const;
  void ApplySounds();
  void Changed();

  PlayerPreferences prefs_;
};

}  // namespace brainory
