// Loading a compiled question pack of 10,000 questions, against reading the same file's bytes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/content/q_questions_pack.h"
#include "core/content/save_load.h"

namespace fs = std::filesystem;
using namespace vornix;

namespace {

const fs::path& PackFile() {
  static fs::path path = [] {
    auto p = fs::temp_directory_path() / "brainory-bench-z1.compiled";
    QQuestionsPack pack;
    pack.uid = "bench";
    for (int i = 0; i < 10'000; i++) {
      auto q = std::make_shared<Question>();
      q->id = i;
      q->text = "Какой город является столицей страны номер " + std::to_string(i) + "?";
      q->list_tags = {"capitals", "geo"};
      q->desc = "Пояснение к вопросу о столице, короткое и верное.";
      q->lang = "ru";
      for (int a = 0; a < 4; a++) {
        auto ans = std::make_shared<QuestionAnswer>();
        ans->id = a;
        ans->text = "Город " + std::to_string(i * 4 + a);
        ans->isRightAnswer = a == 0;
        q->answers.push_back(ans);
      }
      pack.questions.push_back(q);
    }
    SaveLoad::WriteFileAtomic(p, nrbf::Serialize(pack));
    return p;
  }();
  return path;
}

void ReadBytesOnly(benchmark::State& state) {
  auto& path = PackFile();
  for (auto _ : state) benchmark::DoNotOptimize(SaveLoad::ReadAllBytes(path));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

void LoadCompiledPack(benchmark::State& state) {
  auto& path = PackFile();
  for (auto _ : state) {
    auto pack = SaveLoad::LoadBin<std::shared_ptr<QQuestionsPack>>(path.string(), APPDIRsystem::ShippedAssets);
    benchmark::DoNotOptimize(pack);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

}  // namespace

BENCHMARK(ReadBytesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadCompiledPack)->Unit(benchmark::kMillisecond);
