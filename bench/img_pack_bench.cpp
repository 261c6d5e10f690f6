// SPDX-License-Identifier: MIT
// The image cache: a first start's unpacking of the shipped image pack, against decoding the
// same Base64 and writing the same files with plain calls; and an ordinary start (map only).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/content/image_pack.h"
#include "core/content/pack_info.h"
#include "core/content/save_load.h"
#include "core/formats/cipher/cipher.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"
#include "tests/support/paths.h"

namespace fs = std::filesystem;
using namespace vornix;

namespace {

// The name is fixed, so the three benchmarks, and later runs too, share one folder.
fs::path Persistent() { return fs::temp_directory_path() / "brainory-bench-images"; }

// Cleanup comes before Register, or it would drop the PackInfo just made. Calling this again
// replaces the earlier flag with a fresh object.
void Configure(bool needRegenerate) {
  // A static initialised by a lambda: the console is silenced on the first call and not again.
  static bool quiet = [] {
    host::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  SaveLoad::Configure({fixtures::AssetsDir(), Persistent(), false, {}, {}});
  DependencyService::Cleanup();
  auto info = std::make_shared<PackInfo>();
  info->NeedRegenerate = needRegenerate;
  DependencyService::Register(info);
}

void FirstStartUnpacking(benchmark::State& state) {
  Configure(true);
  for (auto _ : state) {
    // A new ImagePack each time, so no items carry over; its destruction is inside the timed loop
    // as well.
    ImagePack images;
    images.Load();
    benchmark::DoNotOptimize(images.items.data());
  }
}

void PlainDecodeAndWrite(benchmark::State& state) {
  Configure(true);
  // Read before the loop, so the time covers decoding and writing but not loading the pack.
  auto pack = SaveLoad::LoadFile<ImagePackFile>((fixtures::AssetsDir() / "imgPack1.compiled").string(),
                                          StorageRoot::ShippedAssets);
  auto folder = Persistent() / "plain";
  fs::create_directories(folder);
  for (auto _ : state) {
    // Numbering restarts at 0 in each iteration, so the same files are truncated and rewritten
    // rather than piling up. Each stream closes at the end of its pass, which puts the final flush
    // inside the time.
    int n = 0;
    for (auto& item : pack->items) {
      auto bytes = cipher::Base64Decode(item->bytes);
      std::ofstream out(folder / std::to_string(n++), std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
  state.counters["pictures"] = static_cast<double>(pack->items.size());
}

void OrdinaryStartLoad(benchmark::State& state) {
  Configure(true);
  ImagePack().Load();  // unpacked once
  // The flag is turned off only after the load above has unpacked the images; the loop then
  // measures loads with nothing to regenerate.
  Configure(false);
  for (auto _ : state) {
    ImagePack images;
    images.Load();
    benchmark::DoNotOptimize(images.items.data());
  }
}

}  // namespace

// Each benchmark calls Configure itself, so a filter can run any of them alone.
BENCHMARK(FirstStartUnpacking)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainDecodeAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(OrdinaryStartLoad)->Unit(benchmark::kMillisecond);
