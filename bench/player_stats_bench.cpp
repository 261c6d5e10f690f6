// SPDX-License-Identifier: MIT
// The stats of a long-played profile: 1,000 finished games of 15 rounds over 27 categories,
// computed as the stats screen does when it shows (a frame is about 16 ms).
#include <benchmark/benchmark.h>

#include "app/stats/finished_game.h"

namespace {

using vornix::game::GameOverType;
using vornix::game::AnswerResult;

// A made-up history that is the same on every run, as all choices come from remainders of the
// indexes. Categories are built first because the games point into them.
struct Profile {
  vornix::TaxonomyPack pack;
  vornix::game::UserData user;

  explicit Profile(int games) {
    for (int i = 0; i < 27; ++i) {
      auto item = std::make_shared<vornix::TaxonomyItem>();
      item->id = i;
      item->name = "Категория " + std::to_string(i);
      item->sub = i % 4 != 0;
      // Every fourth category is a top one and parent of the next three: 6 belongs to 4, while 4
      // itself gets -1.
      item->parentId = item->sub ? i - i % 4 : -1;
      pack.items.push_back(item);
    }
    for (int g = 0; g < games; ++g) {
      std::vector<brainory::PlayedRound> rounds;
      for (int r = 0; r < 15; ++r)
        rounds.push_back({(g + r) % 5 == 0 ? AnswerResult::INCORRECT : AnswerResult::CORRECT_ANSWER, 3.0 + r});
      auto mode = static_cast<brainory::GameMode>(g % 3);
      // Every fourth game, from game 0, is a failed one. As 27 is a multiple of 3, a category is
      // always played in the same mode.
      user.games.push_back(brainory::FinishedGame(pack.items[static_cast<std::size_t>(g % 27)], rounds,
                                                  g % 4 ? GameOverType::COMPLETE : GameOverType::FAIL, g % 3, mode));
    }
  }
};

void BM_StatsOfAThousandGames(benchmark::State& state) {
  // Built outside the loop, so only the computing is timed.
  Profile profile(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(brainory::ComputePlayerStats(profile.user, profile.pack));
  state.counters["games"] = static_cast<double>(state.range(0));
}
// The Arg is the number of games; another Arg adds another history size.
BENCHMARK(BM_StatsOfAThousandGames)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
