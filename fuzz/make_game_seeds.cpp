// SPDX-License-Identifier: MIT
// Writes the seed corpus of the game's own records from the build's real files: the compiled
// packs, an image map made by unpacking the shipped image pack, progress files of games played
// on the shipped questions, and small packs cut from them.
//   fuzz_make_game_seeds <shipped assets folder> <corpus folder>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/content/image_pack.h"
#include "core/content/pack_info.h"
#include "core/content/question_pack.h"
#include "core/content/save_load.h"
#include "core/content/taxonomy_pack.h"
#include "core/formats/nrbf/nrbf.h"
#include "core/game/level_open_system.h"
#include "core/game/save_user_data_script.h"
#include "core/game/user_data.h"
#include "core/services/dependency_service.h"
#include "fuzz/seed_corpus.h"
#include "host/base/log.h"

namespace fs = std::filesystem;
using namespace vornix;
using Bytes = std::vector<std::uint8_t>;

namespace {

using fuzz::Corpus;

// Games on the shipped questions, with every kind of round a game records.
std::shared_ptr<game::UserData> Progress(const TaxonomyPack& taxonomy, const QuestionPack& questions, int games) {
  auto userData = std::make_shared<game::UserData>();
  game::LevelOpenSystem levels;
  levels.levels = game::UserData::Levels(userData);
  for (int g = 0; g < games && !taxonomy.items.empty(); g++) {
    auto category = taxonomy.items[static_cast<std::size_t>(g * 7) % taxonomy.items.size()];
    std::vector<std::shared_ptr<game::QuizGameRound>> rounds;
    for (int r = 0; r < 6 && !questions.questions.empty(); r++) {
      auto round = std::make_shared<game::QuizGameRound>();
      round->question = questions.questions[static_cast<std::size_t>(g * 31 + r * 5) % questions.questions.size()];
      round->startTime = host::DateTime::Now();
      if (r % 3 != 2 && !round->question->answers.empty()) {
        round->questionAnswer = round->question->answers[static_cast<std::size_t>(r) % round->question->answers.size()];
        round->answerResult = round->questionAnswer->isRightAnswer ? game::AnswerResult::CORRECT_ANSWER
                                                                   : game::AnswerResult::INCORRECT;
      } else if (r % 3 == 2) {
        round->answerResult = game::AnswerResult::TIMEOUT;
      }
      round->endTime = host::DateTime::Now();
      round->duration = host::TimeSpan::FromSeconds(1.5 + r);
      rounds.push_back(round);
    }
    auto result = g % 3 == 2 ? game::GameOverType::FAIL : game::GameOverType::COMPLETE;
    auto save = std::make_shared<game::BrainoryGameSave>("game-" + std::to_string(g), category, rounds,
                                                           host::DateTime::Now(), host::DateTime::Now(), 3 - g % 3, result,
                                                           1000 * g, g % 4, 1 + g % 3, 2, g % 4 == 3, g % 5 == 4);
    game::SaveFinishedGame(save, &levels, *userData);
  }
  userData->playGameMusic = true;
  return userData;
}

template <class Pack>
std::shared_ptr<Pack> Read(const fs::path& path) {
  return nrbf::Deserialize<std::shared_ptr<Pack>>(SaveLoad::ReadAllBytes(path));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fuzz_make_game_seeds <shipped assets folder> <corpus folder>\n";
    return 2;
  }
  fs::path assets = argv[1], out = fs::path(argv[2]);
  Corpus corpus{out};
  fs::create_directories(out);
  host::Log::SetConsoleEnabled(false);

  for (auto name : {PackInfo::CompiledFileName, TaxonomyPack::CompiledFileName, QuestionPack::CompiledFileName})
    corpus.Add(SaveLoad::ReadAllBytes(assets / fs::path(name)));
  auto taxonomy = Read<TaxonomyPack>(assets / fs::path(TaxonomyPack::CompiledFileName));
  auto questions = Read<QuestionPack>(assets / fs::path(QuestionPack::CompiledFileName));

  // Small packs cut from the shipped ones: quicker to mutate than the whole question pack.
  auto few = std::make_shared<QuestionPack>(*questions);
  few->questions.resize(std::min<std::size_t>(few->questions.size(), 12));
  corpus.Add(nrbf::Serialize(few));
  auto someCategories = std::make_shared<TaxonomyPack>(*taxonomy);
  someCategories->items.resize(std::min<std::size_t>(someCategories->items.size(), 5));
  corpus.Add(nrbf::Serialize(someCategories));

  // The player's progress as the game writes it: none, a little, more.
  for (int games : {0, 1, 4}) corpus.Add(nrbf::Serialize(Progress(*taxonomy, *questions, games)));

  // The image map, made as a first start makes it.
  fs::path scratch = out.parent_path() / (out.filename().string() + "-unpacking");
  fs::remove_all(scratch);
  SaveLoad::Configure({assets, scratch, false, {}, {}});
  auto info = std::make_shared<PackInfo>();
  info->NeedRegenerate = true;
  DependencyService::Register(info);
  ImagePack images;
  images.Load();
  auto mapFile = scratch / fs::path(ImagePack::mapFileName);
  if (fs::exists(mapFile)) {
    auto map = SaveLoad::ReadAllBytes(mapFile);
    corpus.Add(map);
    auto small = nrbf::Deserialize<std::shared_ptr<SavedGuidMap>>(map);
    small->items.resize(std::min<std::size_t>(small->items.size(), 4));
    corpus.Add(nrbf::Serialize(small));
  } else {
    std::cerr << "fuzz_make_game_seeds: the image pack did not unpack; no image map seeds\n";
  }
  fs::remove_all(scratch);
  std::cout << "fuzz seeds: " << corpus.n << " in " << out << "\n";
  return 0;
}
