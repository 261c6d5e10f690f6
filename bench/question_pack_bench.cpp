// SPDX-License-Identifier: MIT
// Loading a compiled question pack of 10,000 questions, against reading the same file's bytes
// and against the floor: building the same objects from texts already in memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/content/question_pack.h"
#include "core/content/save_load.h"

namespace fs = std::filesystem;
using namespace vornix;

namespace {

constexpr int kQuestions = 10'000;
constexpr int kAnswers = 4;

// The pack's texts, made once: the file is written from them and the floor builds from them.
struct PackTexts {
  std::vector<std::string> questions;
  std::vector<std::string> answers;  // kAnswers per question
  std::vector<std::string> tags = {"capitals", "geo"};
  std::string desc = "Пояснение к вопросу о столице, короткое и верное.";
  std::string lang = "ru";
};

const PackTexts& Texts() {
  static const PackTexts texts = [] {
    PackTexts t;
    for (int i = 0; i < kQuestions; i++) {
      t.questions.push_back("Какой город является столицей страны номер " + std::to_string(i) + "?");
      for (int a = 0; a < kAnswers; a++) t.answers.push_back("Город " + std::to_string(i * kAnswers + a));
    }
    return t;
  }();
  return texts;
}

std::shared_ptr<QuestionPack> BuildPack(const PackTexts& t) {
  auto pack = std::make_shared<QuestionPack>();
  pack->uid = "bench";
  pack->questions.reserve(t.questions.size());
  for (std::size_t i = 0; i < t.questions.size(); i++) {
    auto q = std::make_shared<Question>();
    q->id = static_cast<std::int32_t>(i);
    q->text = t.questions[i];
    q->list_tags = t.tags;
    q->desc = t.desc;
    q->lang = t.lang;
    q->answers.reserve(kAnswers);
    for (int a = 0; a < kAnswers; a++) {
      auto ans = std::make_shared<QuestionAnswer>();
      ans->id = a;
      ans->text = t.answers[i * kAnswers + static_cast<std::size_t>(a)];
      ans->isRightAnswer = a == 0;
      q->answers.push_back(std::move(ans));
    }
    pack->questions.push_back(std::move(q));
  }
  return pack;
}

const fs::path& PackFile() {
  static fs::path path = [] {
    auto p = fs::temp_directory_path() / "brainory-bench-z1.compiled";
    SaveLoad::WriteFileAtomic(p, nrbf::Serialize(*BuildPack(Texts())));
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
    auto pack = SaveLoad::LoadBin<std::shared_ptr<QuestionPack>>(path.string(), StorageRoot::ShippedAssets);
    benchmark::DoNotOptimize(pack);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

// What any reader must at least pay: the 50,000 shared records and their strings, no parsing.
void BuildPackFromMemory(benchmark::State& state) {
  auto& texts = Texts();
  for (auto _ : state) {
    auto pack = BuildPack(texts);
    benchmark::DoNotOptimize(pack);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(PackFile())));
}

}  // namespace

BENCHMARK(ReadBytesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadCompiledPack)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildPackFromMemory)->Unit(benchmark::kMillisecond);
