// SPDX-License-Identifier: MIT
// The progress file as a player's history grows, built as the game writes it: its load against
// a walk of the same bytes that builds nothing (measured in turn in each iteration, so their
// ratio comes from one run), and its write, each per MiB of the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/nrbf_walk.h"
#include "tests/support/played_history.h"
#include "core/content/save_load.h"
#include "core/formats/nrbf/nrbf.h"
#include "host/base/log.h"
#include "host/scene/assets.h"
#include "tests/support/paths.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vornix::game::UserData;

constexpr double kMiB = 1024.0 * 1024.0;
// As the start reads the progress file: equal answers shared.
constexpr vornix::nrbf::ReadOptions kAsAtStart{.shareEqualRecords = true};

struct History {
  std::shared_ptr<UserData> user;  // as a start reads it from its file, laid out in memory as then
  std::vector<std::uint8_t> bytes;
};

// Histories are played once per run and kept for every benchmark that needs one of that size.
const History& HistoryOf(int games) {
  static std::map<int, History> made;
  auto& h = made[games];
  if (h.user) return h;
  static const fixtures::Packs packs = [] {
    host::Log::SetConsoleEnabled(false);
    host::Assets::SetRoot(fixtures::AssetsDir());
    vornix::SaveLoad::Configure({host::Assets::Root(), fs::temp_directory_path() / "brainory-progress-bench", false, {}, ""});
    return fixtures::LoadPacks();
  }();
  h.bytes = vornix::nrbf::Serialize(*fixtures::PlayedHistory(packs, games));
  h.user = vornix::nrbf::Deserialize<std::shared_ptr<UserData>>(h.bytes, kAsAtStart);
  return h;
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Writes over more memory than the caches hold, as a game's frames do between two saves.
void EvictCaches() {
  static std::vector<std::uint8_t> scratch(64 << 20);
  for (std::size_t i = 0; i < scratch.size(); i += 64) scratch[i]++;
  benchmark::ClobberMemory();
}

void BM_ProgressLoad(benchmark::State& state) {
  const auto& bytes = HistoryOf(static_cast<int>(state.range(0))).bytes;
  double load = 0, walk = 0;
  auto paths = vornix::nrbf::ThisThreadReadPaths();
  for (auto _ : state) {
    auto start = Clock::now();
    auto user = vornix::nrbf::Deserialize<std::shared_ptr<UserData>>(bytes, kAsAtStart);
    double took = Seconds(start);
    state.SetIterationTime(took);
    load += took;
    start = Clock::now();
    benchmark::DoNotOptimize(bench_walk::Walk::Run(bytes));
    walk += Seconds(start);
    state.PauseTiming();
    user.reset();
    EvictCaches();
    state.ResumeTiming();
  }
  double mib = static_cast<double>(bytes.size()) / kMiB;
  auto n = static_cast<double>(state.iterations());
  state.counters["MiB"] = mib;
  state.counters["ms_per_MiB"] = load / n * 1000 / mib;
  state.counters["walk_ms_per_MiB"] = walk / n * 1000 / mib;
  state.counters["x_walk"] = load / walk;
  // 1 when every load took the one-pass path.
  state.counters["one_pass"] = static_cast<double>(vornix::nrbf::ThisThreadReadPaths().onePass - paths.onePass) / n;
}
BENCHMARK(BM_ProgressLoad)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each iteration writes the history twice: first from cold caches, as at a game over (the
// time reported), then again at once. Per MiB of what is written.
void BM_ProgressWrite(benchmark::State& state) {
  const auto& history = HistoryOf(static_cast<int>(state.range(0)));
  double cold = 0, warm = 0;
  // What the history as read writes: less than the file it was read from, its equal answers
  // being shared now.
  std::size_t size = 0;
  for (auto _ : state) {
    EvictCaches();
    auto start = Clock::now();
    auto bytes = vornix::nrbf::Serialize(*history.user);
    double took = Seconds(start);
    size = bytes.size();
    state.SetIterationTime(took);
    cold += took;
    benchmark::DoNotOptimize(bytes.data());
    start = Clock::now();
    bytes = vornix::nrbf::Serialize(*history.user);
    warm += Seconds(start);
    benchmark::DoNotOptimize(bytes.data());
  }
  double mib = static_cast<double>(size) / kMiB;
  auto n = static_cast<double>(state.iterations());
  state.counters["MiB"] = mib;
  state.counters["ms_per_MiB"] = cold / n * 1000 / mib;
  state.counters["warm_ms_per_MiB"] = warm / n * 1000 / mib;
}
BENCHMARK(BM_ProgressWrite)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
