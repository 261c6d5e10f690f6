// SPDX-License-Identifier: MIT
// The game's start-up, as a player meets it: from process start to the first drawn frame of the
// main page (offscreen, no window, no sound), against the same program's bare process start.
// An ordinary start finds the pictures unpacked; a first start unpacks them; a start with a
// history finds a progress file of that many games, played and saved as the game does. The
// time is the child's wall time; cpu_ms counters are its user and system time, the work the
// start costs, and peak_MiB its largest resident memory.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/content/save_load.h"
#include "host/base/log.h"
#include "tests/support/paths.h"
#include "tests/support/played_history.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path Folder(const char* name) { return fs::temp_directory_path() / (std::string("brainory-bench-") + name); }

// Runs the game with these arguments and the persistent folder; wall seconds, and CPU seconds in
// `cpu`. With `peakFile`, the game runs under peak_rss, which writes its peak memory there.
double Run(const std::vector<std::string>& args, const fs::path& persistent, double& cpu, const fs::path* peakFile = nullptr) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("BRAINORY_PERSISTENT_FOLDER=", 0) != 0) env.emplace_back(*e);
  env.push_back("BRAINORY_PERSISTENT_FOLDER=" + persistent.string());
  std::string peakPath = peakFile ? peakFile->string() : "";
  const char* program = peakFile ? PEAK_RSS : BRAINORY_GAME;
  std::vector<char*> argv{const_cast<char*>(program)}, envp;
  if (peakFile) {
    argv.push_back(peakPath.data());
    argv.push_back(const_cast<char*>(BRAINORY_GAME));
  }
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program, &quiet, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&quiet);
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wall : -1;
}

const std::vector<std::string> kToMainPage = {"--offscreen", "--quit-when-ready", "--frames=600"};

void Measure(benchmark::State& state, const std::vector<std::string>& args, const fs::path& persistent,
             bool freshFolder) {
  double cpuTotal = 0;
  for (auto _ : state) {
    if (freshFolder) fs::remove_all(persistent);
    double cpu = 0;
    double wall = Run(args, persistent, cpu);
    if (wall < 0) {
      state.SkipWithError("the game did not end well");
      return;
    }
    state.SetIterationTime(wall);
    cpuTotal += cpu;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpuTotal * 1000 / static_cast<double>(state.iterations()));
  // One run more, for the peak memory.
  if (freshFolder) fs::remove_all(persistent);
  fs::path peakFile = persistent.parent_path() / (persistent.filename().string() + ".peak");
  double cpu = 0;
  if (Run(args, persistent, cpu, &peakFile) >= 0) {
    std::ifstream in(peakFile);
    double kib = 0;
    if (in >> kib) state.counters["peak_MiB"] = kib / 1024;
  }
  fs::remove(peakFile);
}

void BareProcessStart(benchmark::State& state) { Measure(state, {"--version"}, Folder("bare"), false); }

void OrdinaryStart(benchmark::State& state) {
  fs::path persistent = Folder("ordinary");
  double cpu = 0;
  Run(kToMainPage, persistent, cpu);  // unpacks the pictures once
  Measure(state, kToMainPage, persistent, false);
}

void FirstStart(benchmark::State& state) { Measure(state, kToMainPage, Folder("first"), true); }

// An ordinary start that finds a progress file of range(0) games.
void StartWithHistory(benchmark::State& state) {
  auto games = static_cast<int>(state.range(0));
  fs::path persistent = Folder(("history-" + std::to_string(games)).c_str());
  double cpu = 0;
  Run(kToMainPage, persistent, cpu);
  host::Log::SetConsoleEnabled(false);
  vornix::SaveLoad::Configure({fixtures::AssetsDir(), persistent, false, {}, ""});
  if (!vornix::SaveLoad::SaveUserData(*fixtures::PlayedHistory(fixtures::LoadPacks(), games))) {
    state.SkipWithError("the progress file was not written");
    return;
  }
  state.counters["file_MiB"] = static_cast<double>(fs::file_size(persistent / "userData.gd")) / (1024 * 1024);
  Measure(state, kToMainPage, persistent, false);
}

}  // namespace

BENCHMARK(BareProcessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(OrdinaryStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(FirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(StartWithHistory)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
