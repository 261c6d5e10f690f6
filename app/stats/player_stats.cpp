// SPDX-License-Identifier: MIT
#include "app/stats/player_stats.h"

#include <algorithm>
#include <unordered_map>

namespace brainory {

using vornix::game::GameOverType;
using vornix::game::AnswerResult;

GameMode ModeOf(const vornix::game::BrainoryGameSave& game) {
  // A bot game imitates a race: its own flag decides first.
  if (game.IsPlayWithBot) return GameMode::Bots;
  return game.IsMultiplayer ? GameMode::Race : GameMode::Single;
}

namespace {

// The top-level category a stored item belongs to; the pack, when it knows the id, has the last word.
int TopLevelId(const vornix::TaxonomyItem& item, const vornix::TaxonomyPack& taxonomy) {
  if (auto known = taxonomy.FindById(item.id)) return known->sub && known->parentId >= 0 ? known->parentId : known->id;
  return item.sub && item.parentId >= 0 ? item.parentId : item.id;
}

}  // namespace

PlayerStats ComputePlayerStats(const vornix::game::UserData& userData, const vornix::TaxonomyPack& taxonomy) {
  PlayerStats s;
  std::unordered_map<int, std::size_t> byId;  // category id -> index in s.categories
  for (auto& item : taxonomy.items)
    if (item && !item->sub) {
      byId.emplace(item->id, s.categories.size());
      s.categories.push_back({item->id, item->name});
    }

  s.score = userData.Score;
  int streak = 0;
  for (auto& game : userData.games) {
    if (!game) continue;
    s.games++;
    if (game->Result == GameOverType::COMPLETE) s.won++;
    s.stars += std::clamp(game->Stars, 0, 3);
    if (game->Variant >= 0 && game->Variant < 3) s.gamesByInput[static_cast<std::size_t>(game->Variant)]++;
    s.gamesByMode[static_cast<std::size_t>(ModeOf(*game))]++;

    CategoryStats* category = nullptr;
    if (game->taxonomy) {
      int id = TopLevelId(*game->taxonomy, taxonomy);
      auto [it, added] = byId.emplace(id, s.categories.size());
      if (added) {
        auto known = taxonomy.FindById(id);
        s.categories.push_back({id, known ? known->name : game->taxonomy->name});
      }
      category = &s.categories[it->second];
      category->games++;
    }
    for (auto& round : game->rounds) {
      if (!round) continue;
      s.timePlayed += round->duration;
      if (round->answerResult == AnswerResult::DID_NOT_ANSWER) continue;
      bool right = round->answerResult == AnswerResult::CORRECT_ANSWER;
      s.rounds++;
      s.right += right;
      if (category) {
        category->rounds++;
        category->right += right;
      }
      streak = right ? streak + 1 : 0;
      s.bestStreak = std::max(s.bestStreak, streak);
    }
  }
  s.lost = s.games - s.won;
  s.starsPossible = 3 * s.games;
  return s;
}

}  // namespace brainory
