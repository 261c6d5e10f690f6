// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/taxonomy_item.h"
#include "core/game/game_over_type.h"
#include "core/game/quiz_game_round.h"
#include "host/base/date_time.h"

namespace vornix::game {

// Has no data of its own; the virtual destructor lets a record be deleted through a pointer to
// this base.
class GameSaveItem {
 public:
  virtual ~GameSaveItem() = default;
};

// The engine's record of a finished game.
class QuizGameSave : public GameSaveItem {
 public:
  static constexpr std::string_view kTypeName = "Vornix.Game.QuizGameSave";

  std::string guid;
  std::shared_ptr<TaxonomyItem> taxonomy;
  std::vector<std::shared_ptr<QuizGameRound>> rounds;  // every round, played or not
  host::DateTime StartTime;
  host::DateTime EndTime;
  // The hearts left when the record was made; later changes in the game do not reach it.
  std::int32_t Hearts = 0;
  GameOverType Result = GameOverType::NONE;

  QuizGameSave() = default;
  // The parameters hide the members of the same name, so each std::move here empties the
  // parameter, not the member. The rounds vector is the record's own, but its elements are shared
  // with whoever passed them.
  QuizGameSave(std::string guid, std::shared_ptr<TaxonomyItem> taxonomy, std::vector<std::shared_ptr<QuizGameRound>> rounds,
               host::DateTime startTime, host::DateTime endTime, std::int32_t hearts, GameOverType result)
      : guid(std::move(guid)),
        taxonomy(std::move(taxonomy)),
        rounds(std::move(rounds)),
        StartTime(startTime),
        EndTime(endTime),
        Hearts(hearts),
        Result(result) {}

  // The name strings are separate from the members: renaming a member leaves the name a visitor
  // sees unchanged. Their capitals differ from those of QuizGameRound, which uses "startTime".
  template <class V>
  void Visit(V& v) {
    v("guid", guid);
    v("taxonomy", taxonomy);
    v("rounds", rounds);
    v("StartTime", StartTime);
    v("EndTime", EndTime);
    v("Hearts", Hearts);
    v("Result", Result);
  }
};

}  // namespace vornix::game
