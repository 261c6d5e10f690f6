// SPDX-License-Identifier: MIT
#pragma once
// The player's choices that the progress record does not hold (it keeps only the music
// switch), in their own small file in the persistent folder, so that the progress file stays
// exactly as peers and stored copies know it.
#include <string>
#include <string_view>
#include <vector>

namespace brainory {

struct PlayerPreferences {
  static constexpr std::string_view kTypeName = "PlayerPreferences";
  static constexpr std::string_view kFileName = "preferences.json";

  bool sounds = true;
  bool explanationCard = true;
  bool fullScreen = false;
  // The interface language the player chose ("ru", "en"); empty until then, and the language
  // setting decides.
  std::string language;

  template <class V>
  void Visit(V& v) {
    v("sounds", sounds);
    v("explanationCard", explanationCard);
    v("fullScreen", fullScreen);
    v("language", language);
  }

  // The stored choices; the defaults without a file, or when it does not read back (then it is
  // set aside and logged).
  static PlayerPreferences Load();
  // Whether they were written (a failure is logged).
  bool Save() const;

  // The interface languages the settings offer, in the order the choice goes round.
  static const std::vector<std::string>& Languages();
  // The kept choice of interface language; empty when the player never chose (or the kept one
  // is not offered: logged).
  static std::string ChosenLanguage();
};

}  // namespace brainory
