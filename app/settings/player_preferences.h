#pragma once
// The player's choices that the progress record does not hold (it keeps only the music
// switch), in their own small file in the persistent folder, so that the progress file stays
// exactly as peers and stored copies know it.
#include <string_view>

namespace brainory {

struct PlayerPreferences {
  static constexpr std::string_view kTypeName = "PlayerPreferences";
  static constexpr std::string_view kFileName = "preferences.json";

  bool sounds = true;
  bool explanationCard = true;
  bool fullScreen = false;

  template <class V>
  void Visit(V& v) {
    v("sounds", sounds);
    v("explanationCard", explanationCard);
    v("fullScreen", fullScreen);
  }

  // The stored choices; the defaults without a file, or when it does not read back (then it is
  // set aside and logged).
  static PlayerPreferences Load();
  // Whether they were written (a failure is logged).
  bool Save() const;
};

}  // namespace brainory
