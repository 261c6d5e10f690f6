// SPDX-License-Identifier: MIT
#pragma once
#include "core/game/quiz_game_save.h"

namespace vornix::game {

// A finished game with what the game layer adds: score, stars, level and mode.
class BrainoryGameSave : public QuizGameSave {
 public:
  static constexpr std::string_view kTypeName = "BrainoryGameSave_v1";
  // The game's own library. Files written before it named theirs still load: the record is read
  // from whatever library a file names.
  static constexpr std::string_view kLibraryName = "Brainory, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr bool kReadsAnyLibrary = true;

  std::int32_t Score = 0;
  std::int32_t LevelIndex = 0;
  std::int32_t Stars = 0;
  std::int32_t Variant = 0;
  bool IsMultiplayer = false;
  bool IsPlayWithBot = false;

  BrainoryGameSave() = default;
  BrainoryGameSave(std::string guid, std::shared_ptr<TaxonomyItem> taxonomy,
                      std::vector<std::shared_ptr<QuizGameRound>> rounds, host::DateTime startTime,
                      host::DateTime endTime, std::int32_t hearts, GameOverType result, std::int32_t score,
                      std::int32_t levelIndex, std::int32_t stars, std::int32_t variant, bool isMultiplayer,
                      bool isPlayWithBot)
      : QuizGameSave(std::move(guid), std::move(taxonomy), std::move(rounds), startTime, endTime, hearts, result),
        Score(score),
        LevelIndex(levelIndex),
        Stars(stars),
        Variant(variant),
        IsMultiplayer(isMultiplayer),
        IsPlayWithBot(isPlayWithBot) {}
  BrainoryGameSave(const QuizGameSave& save, std::int32_t score, std::int32_t levelIndex, std::int32_t stars,
                      std::int32_t variant, bool isMultiplayer, bool isPlayWithBot)
      : QuizGameSave(save),
        Score(score),
        LevelIndex(levelIndex),
        Stars(stars),
        Variant(variant),
        IsMultiplayer(isMultiplayer),
        IsPlayWithBot(isPlayWithBot) {}

  // Own members first, then the inherited ones, as the runtime's binary formatter writes them.
  template <class V>
  void Visit(V& v) {
    v("Score", Score);
    v("LevelIndex", LevelIndex);
    v("Stars", Stars);
    v("Variant", Variant);
    v("IsMultiplayer", IsMultiplayer);
    v("IsPlayWithBot", IsPlayWithBot);
    QuizGameSave::Visit(v);
  }
};

}  // namespace vornix::game
