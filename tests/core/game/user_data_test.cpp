// SPDX-License-Identifier: MIT
#include "core/game/user_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

#include "core/content/save_load.h"
#include "core/game/save_user_data_script.h"
#include "tests/support/content_fixtures.h"
#include "tests/support/paths.h"
#include "tests/support/played_history.h"
#include "tests/support/same_values.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using namespace vornix;
using namespace vornix::game;

namespace {

// Checks how finished games become saved progress: total score, play time, opened levels and the
// userData.gd file that keeps them. Most tests pass made-up games to SaveFinishedGame, which
// updates the UserData and writes the file, then look at the live object or load the file into a
// second one. The fixture gives each test its own folder and a level system that works on the list
// inside userData, so both see the same opened levels. Two tests read files laid out or named
// differently from what is written now, and one saves a long history to check how it is read back.
class Progress : public ::testing::Test {
 protected:
  // Storage has to point at this test's own folder before anything is saved, or the tests would
  // share one userData.gd. The level list is set last because UserData::Levels needs the object
  // made just before it.
  void SetUp() override {
    SaveLoad::Configure({dir / "shipped", dir / "persistent", false, {}, {}});
    category->id = 4;
    userData = std::make_shared<UserData>();
    levels.levels = UserData::Levels(userData);
  }

  // Makes a finished game with one round for each entry of seconds. An entry above 0 becomes a
  // correct answer and 0 an unanswered round, so {2.5, 20.0, 0} gives two correct rounds and one
  // unanswered.
  std::shared_ptr<BrainoryGameSave> Game(GameOverType result, int score, int stars, std::vector<double> seconds,
                                            bool multiplayer = false) {
    std::vector<std::shared_ptr<QuizGameRound>> rounds;
    for (double s : seconds) {
      auto r = std::make_shared<QuizGameRound>();
      r->duration = host::TimeSpan::FromSeconds(s);
      r->answerResult = s > 0 ? AnswerResult::CORRECT_ANSWER : AnswerResult::DID_NOT_ANSWER;
      r->question = question;  // one question object shared by the rounds
      rounds.push_back(r);
    }
    // Every game built here carries the same guid, so a test that finishes several also shows that
    // games are not merged by guid.
    return std::make_shared<BrainoryGameSave>("guid", category, rounds, host::DateTime::Now(), host::DateTime::Now(),
                                                 2, result, score, 0, stars, 2, multiplayer, false);
  }

  // Declared first and so destroyed last: the folder outlives the other members.
  fixtures::TempFolder dir;
  host::LogCapture log;
  std::shared_ptr<TaxonomyItem> category = fixtures::Category("Столицы", {"t"});
  std::shared_ptr<Question> question = fixtures::TextQuestion(9, "Столица Перу?", {"Лима", "Куско"});
  std::shared_ptr<UserData> userData;
  LevelOpenSystem levels;
};

}  // namespace

TEST_F(Progress, FirstStartIsEmptyAndTheFirstGameOverCreatesTheFile) {
  EXPECT_EQ(userData->PlayedGames(), 0);
  EXPECT_EQ(userData->PlayedTime(), host::TimeSpan::Zero());
  // Making a UserData writes nothing; the file appears with the first finished game.
  EXPECT_FALSE(fs::exists(dir / "persistent" / "userData.gd"));
  SaveFinishedGame(Game(GameOverType::COMPLETE, 5000, 1, {2.5, 20.0, 0}), &levels, *userData);
  EXPECT_TRUE(fs::exists(dir / "persistent" / "userData.gd"));
  EXPECT_EQ(userData->PlayedTime(), host::TimeSpan::FromSeconds(22.5));  // a timed-out round counts in full
  EXPECT_EQ(userData->Score, 5000);
  EXPECT_EQ(userData->m_levels.size(), 1u);  // the level system works on the user data's own list
}

// A game opens a level by its stars, not by its result: the completed game has 0 stars and opens
// none, the failed one has 1 and does. The race has 2 stars but is multiplayer, so it adds only to
// the counts and the score, 100 + 4000 + 300 = 4400. A disconnected race counts as a fail.
TEST_F(Progress, WinsFailsAndRacesCountButRacesOpenNoLevel) {
  SaveFinishedGame(Game(GameOverType::COMPLETE, 100, 0, {1}), &levels, *userData);
  SaveFinishedGame(Game(GameOverType::FAIL, 4000, 1, {1}), &levels, *userData);
  SaveFinishedGame(Game(GameOverType::DISCONNECTED, 300, 2, {1}, true), &levels, *userData);
  EXPECT_EQ(userData->PlayedGames(), 3);
  EXPECT_EQ(userData->GameWins(), 1);
  EXPECT_EQ(userData->GameFails(), 2);
  EXPECT_EQ(userData->Score, 4400);
  EXPECT_EQ(userData->m_levels.size(), 1u);  // only the failed single-player game with a star
}

TEST_F(Progress, SavedProgressReadsBackWithSharedRecordsAndKeepsGrowing) {
  SaveFinishedGame(Game(GameOverType::COMPLETE, 7000, 2, {1.5, 3}), &levels, *userData);
  // A separate object, so what is checked below comes from the file and not from memory.
  auto loaded = std::make_shared<UserData>();
  SaveLoad::LoadUserData(loaded);
  ASSERT_EQ(loaded->games.size(), 1u);
  auto& game = *loaded->games[0];
  EXPECT_EQ(game.Score, 7000);
  EXPECT_EQ(game.taxonomy->name, "Столицы");
  EXPECT_EQ(game.rounds[0]->question, game.rounds[1]->question);  // still one object
  EXPECT_EQ(game.rounds[1]->question->answers[0]->text, "Лима");
  EXPECT_EQ(game.rounds[0]->duration, host::TimeSpan::FromSeconds(1.5));

  // Start-up points the level system at the loaded list; what it adds is saved with it.
  LevelOpenSystem reloaded;
  reloaded.levels = UserData::Levels(loaded);
  // The category passed in is the fixture's object, not the loaded one, so its level is found by
  // value and not by address.
  EXPECT_EQ(reloaded.LastOpenLevelIndex(*category), 1);
  // The second game goes through the loaded data, so the file written now must hold both games'
  // results: two levels and 7000 + 10000 points.
  SaveFinishedGame(Game(GameOverType::COMPLETE, 10000, 3, {1}), &reloaded, *loaded);
  auto again = std::make_shared<UserData>();
  SaveLoad::LoadUserData(again);
  EXPECT_EQ(again->m_levels.size(), 2u);
  EXPECT_EQ(again->Score, 17000);
}

// The sum is clamped, not wrapped. At 10 below the maximum, adding 5000 gives 2147483647; at 10
// above the minimum, adding -5000 gives -2147483648.
TEST_F(Progress, TheTotalScoreStaysAtTheLimits) {
  userData->Score = std::numeric_limits<std::int32_t>::max() - 10;
  SaveFinishedGame(Game(GameOverType::COMPLETE, 5000, 1, {1}), &levels, *userData);
  EXPECT_EQ(userData->Score, std::numeric_limits<std::int32_t>::max());
  userData->Score = std::numeric_limits<std::int32_t>::min() + 10;
  SaveFinishedGame(Game(GameOverType::FAIL, -5000, 0, {1}), &levels, *userData);
  EXPECT_EQ(userData->Score, std::numeric_limits<std::int32_t>::min());
}

namespace {

// The game record and the progress as files written before kept them: inherited members first.
struct BaseFirstGameSave : QuizGameSave {
  // Borrowing the real record's type and library names makes the reader take this stream for a
  // BrainoryGameSave, although its members come in another order.
  static constexpr std::string_view kTypeName = BrainoryGameSave::kTypeName;
  static constexpr std::string_view kLibraryName = BrainoryGameSave::kLibraryName;
  std::int32_t Score = 0, LevelIndex = 0, Stars = 0, Variant = 0;
  bool IsMultiplayer = false, IsPlayWithBot = false;
  template <class V>
  void Visit(V& v) {
    // Members are written in the order they are visited, so this call has to stay first to put
    // guid and the other inherited members ahead of Score.
    QuizGameSave::Visit(v);
    v("Score", Score);
    v("LevelIndex", LevelIndex);
    v("Stars", Stars);
    v("Variant", Variant);
    v("IsMultiplayer", IsMultiplayer);
    v("IsPlayWithBot", IsPlayWithBot);
  }
};

// Needed to hold games of the type above, so that they are written in the inherited-first order.
// It goes under UserData's type name, which lets LoadUserData read the result.
struct BaseFirstUserData {
  static constexpr std::string_view kTypeName = UserData::kTypeName;
  std::int32_t Score = 0;
  bool playGameMusic = false;
  std::vector<std::shared_ptr<BaseFirstGameSave>> games;
  std::vector<std::shared_ptr<OpenedLevel>> m_levels;
  template <class V>
  void Visit(V& v) {
    v("Score", Score);
    v("playGameMusic", playGameMusic);
    v("games", games);
    v("m_levels", m_levels);
  }
};

}  // namespace

TEST_F(Progress, GamesListTheirOwnMembersFirstAndEarlierFilesStillRead) {
  // As the runtime's binary formatter lays out a derived class.
  auto bytes = nrbf::Serialize(*Game(GameOverType::COMPLETE, 5, 1, {1}));
  std::string text(bytes.begin(), bytes.end());
  // Each name stands behind its length in one byte, 5 for Score, 10 for LevelIndex, 13 for
  // IsMultiplayer. Finding guid right after the six own names shows that inherited members follow
  // them.
  auto own = text.find("\x05Score\x0aLevelIndex\x05Stars\x07Variant\x0dIsMultiplayer\x0dIsPlayWithBot\x04guid");
  EXPECT_NE(own, std::string::npos);

  BaseFirstUserData earlier;
  earlier.Score = 31;
  auto game = std::make_shared<BaseFirstGameSave>();
  game->guid = "before";
  game->taxonomy = category;
  game->Hearts = 2;
  game->Score = 31;
  game->Stars = 3;
  game->IsPlayWithBot = true;
  earlier.games.push_back(game);
  // Saved under the name LoadUserData reads, so the older layout goes through the ordinary loading
  // path.
  ASSERT_TRUE(SaveLoad::Save(earlier, "userData.gd", StorageRoot::PersistentData));
  auto loaded = std::make_shared<UserData>();
  EXPECT_EQ(SaveLoad::LoadUserData(loaded).status, UserDataLoadStatus::Loaded);
  ASSERT_EQ(loaded->games.size(), 1u);
  EXPECT_EQ(loaded->games[0]->guid, "before");
  EXPECT_EQ(loaded->games[0]->taxonomy->name, "Столицы");
  // Members have to be matched by name: this layout keeps Stars behind the inherited members, so
  // reading by position would give another value.
  EXPECT_EQ(loaded->games[0]->Stars, 3);
  EXPECT_TRUE(loaded->games[0]->IsPlayWithBot);
}

TEST_F(Progress, ProgressOfSeveralStartsIsReadInOnePassWithEqualAnswersShared) {
  // Games played on the shipped packs, ten a start, each chosen answer one of its question's
  // own answers and written before them: read in one pass, with the same values, and each
  // answer that comes again (in another question, or the same question in another start, the
  // last start's games included) is one object.
  SaveLoad::Configure({fixtures::AssetsDir(), dir / "persistent", false, {}, {}});
  auto history = fixtures::PlayedHistory(fixtures::LoadPacks(), 25);
  ASSERT_TRUE(SaveLoad::SaveUserData(*history));
  // The counters keep running for the whole thread, so they are taken just before the load and
  // compared as differences.
  auto paths = nrbf::ThisThreadReadPaths();
  auto loaded = std::make_shared<UserData>();
  ASSERT_EQ(SaveLoad::LoadUserData(loaded).status, UserDataLoadStatus::Loaded);
  // The load has to count as a single one-pass read, with no read through the graph path.
  EXPECT_EQ(nrbf::ThisThreadReadPaths().onePass, paths.onePass + 1);
  EXPECT_EQ(nrbf::ThisThreadReadPaths().graph, paths.graph);
  EXPECT_TRUE(fixtures::SameValues(*loaded, *history));

  // Objects collects addresses and values collects contents. An answer met in three places as one
  // object adds 3 to places but 1 to each set.
  std::set<const QuestionAnswer*> objects;
  std::set<std::tuple<int, std::string, std::string, bool>> values;
  std::size_t places = 0;
  for (auto& game : loaded->games)
    for (auto& round : game->rounds) {
      if (!round->question) continue;  // not reached
      auto& answers = round->question->answers;
      if (round->questionAnswer) {
        // The search compares pointers, so the chosen answer must be the very object in its
        // question's list and not an equal copy.
        EXPECT_NE(std::find(answers.begin(), answers.end(), round->questionAnswer), answers.end());
      }
      for (auto& a : answers) {
        places++;
        objects.insert(a.get());
        values.insert({a->id, a->text, a->imgKey, a->isRightAnswer});
      }
    }
  // Two objects with equal contents would make the first set larger than the second.
  EXPECT_EQ(objects.size(), values.size());
  // Without this the equality above would also hold for a history in which no answer comes twice.
  EXPECT_LT(objects.size(), places);
  // Written again, the shared answers are written once.
  EXPECT_LE(nrbf::Serialize(*loaded).size(), nrbf::Serialize(*history).size());
}

TEST_F(Progress, ClearProgressForgetsLevelsOnly) {
  SaveFinishedGame(Game(GameOverType::COMPLETE, 7000, 2, {1}), &levels, *userData);
  auto* list = &userData->m_levels;
  userData->ClearProgress();
  EXPECT_EQ(&userData->m_levels, list);
  // The level system was not told of the clearing; it sees it because it works on the same list.
  EXPECT_EQ(levels.LastOpenLevelIndex(*category), -1);  // only level 0 is open now
  EXPECT_EQ(userData->Score, 7000);
  EXPECT_EQ(userData->PlayedGames(), 1);
  // The test saves nothing after clearing, so ClearProgress itself has to write the emptied list
  // for it to read back empty.
  auto loaded = std::make_shared<UserData>();
  SaveLoad::LoadUserData(loaded);
  EXPECT_TRUE(loaded->m_levels.empty());
}

// A progress file of an earlier build names its games' library "Assembly-CSharp": it loads
// (as would one naming any other library), and the next save names the game's own.
TEST_F(Progress, FilesOfEarlierBuildsLoadWhateverLibraryTheyNameAndSavesNameBrainorys) {
  auto bytes = fixtures::ReadText(fixtures::SourceDir() / "tests/core/game/fixtures/progress_assembly_csharp.gd");
  // If the stored file lacked the old name, the checks that it is gone after saving would prove
  // nothing.
  ASSERT_NE(bytes.find("Assembly-CSharp, Version=0.0.0.0"), std::string::npos);
  std::string elsewhere = bytes;
  // The search starts over after each replacement and still ends, because the new name does not
  // contain the old one.
  for (auto at = elsewhere.find("Assembly-CSharp"); at != std::string::npos; at = elsewhere.find("Assembly-CSharp"))
    elsewhere.replace(at, 15, "SomeOtherLibrar");  // as long, so every length prefix holds
  for (const auto& file : {bytes, elsewhere}) {
    fixtures::WriteText(dir / "persistent" / "userData.gd", file);
    auto loaded = std::make_shared<UserData>();
    ASSERT_EQ(SaveLoad::LoadUserData(loaded).status, UserDataLoadStatus::Loaded);
    ASSERT_EQ(loaded->games.size(), 1u);
    EXPECT_EQ(loaded->games[0]->Score, 2148);
    EXPECT_EQ(loaded->games[0]->LevelIndex, 3);
    EXPECT_EQ(loaded->games[0]->rounds.size(), 2u);
    EXPECT_EQ(loaded->games[0]->rounds[0]->question, loaded->games[0]->rounds[1]->question) << "shared, as written";
    EXPECT_EQ(loaded->Score, 2148);
    // Saves over the file just loaded. The raw bytes are then searched, since a loaded UserData
    // would not show which library name was written.
    loaded->Save();
    std::string saved = fixtures::ReadText(dir / "persistent" / "userData.gd");
    EXPECT_NE(saved.find("Brainory, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"), std::string::npos);
    EXPECT_EQ(saved.find("Assembly-CSharp"), std::string::npos);
    EXPECT_EQ(saved.find("SomeOtherLibrar"), std::string::npos);
  }
}
