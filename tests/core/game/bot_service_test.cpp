// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <unordered_map>

#include "core/game/bot.h"
#include "core/game/bot_names_check.h"
#include "core/game/name_generator.h"
#include "host/base/random.h"
#include "host/base/text.h"
#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"

using vornix::NameGenerator;
using vornix::game::Bot;

// Comparing sets checks both directions at once: each of the 12 names and 20 rates must turn up,
// and any value outside the ranges breaks equality. With 2000 draws a rate comes up about 100
// times on average, and the fixed seed makes the outcome the same on each run.
TEST(BotProfile, ShortNamesAndRatesCoverTheirRangesAndNothingElse) {
  host::Random::InitState(11);
  std::set<std::string> names;
  std::set<int> rates;
  for (int i = 0; i < 2000; i++) {
    auto bot = Bot::RandomProfile(false);
    names.insert(bot.profile->userName());
    rates.insert(bot.rightAnswerRatePercent);
  }
  std::set<std::string> expectedNames;
  // Both ends are included: bot-0 up to bot-11.
  for (int n = 0; n <= 11; n++) expectedNames.insert("bot-" + std::to_string(n));
  EXPECT_EQ(names, expectedNames);
  std::set<int> expectedRates;
  // Both ends are included here too, so 70 must never be drawn.
  for (int r = 50; r <= 69; r++) expectedRates.insert(r);
  EXPECT_EQ(rates, expectedRates);
}

// Names and rates come from the shared random state and repeat when it is reseeded. The ids must
// come from somewhere else, or two games started from one seed would have bots with the same id.
TEST(BotProfile, NameAndRateRepeatWithTheSharedSeedButIdsNever) {
  auto draw = [] {
    // Reseeding inside the lambda makes the two calls start from the same state.
    host::Random::InitState(5);
    std::vector<Bot> bots;
    // Alternates the two kinds of name, so both ways of choosing one are shown to repeat.
    for (int i = 0; i < 50; i++) bots.push_back(Bot::RandomProfile(i % 2 == 0));
    return bots;
  };
  auto first = draw(), second = draw();
  std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  std::set<std::string> ids;
  for (std::size_t i = 0; i < first.size(); i++) {
    EXPECT_EQ(first[i].profile->userName(), second[i].profile->userName()) << i;
    EXPECT_EQ(first[i].rightAnswerRatePercent, second[i].rightAnswerRatePercent) << i;
    for (const auto& bot : {first[i], second[i]}) {
      // regex_match demands that the whole id fits the pattern: lower-case hex in groups of 8, 4,
      // 4, 4 and 12.
      EXPECT_TRUE(std::regex_match(bot.profile->id(), guid)) << bot.profile->id();
      ids.insert(bot.profile->id());
    }
  }
  // 50 bots in each of two runs must give 100 different ids; a repeated one would shrink the set.
  EXPECT_EQ(ids.size(), 2 * first.size());
}

TEST(BotProfile, NewBotPlaysWithNoPictureAndStartsIdle) {
  host::Random::InitState(3);
  auto bot = Bot::RandomProfile(true);
  // Another pointer to the same profile, seen through the interface. The last check relies on it:
  // a state set through bot.profile must show up here.
  std::shared_ptr<host::IUserProfile> seen = bot.profile;
  EXPECT_EQ(seen->state(), host::UserState::Playing);
  EXPECT_FALSE(seen->isFriend());
  EXPECT_EQ(seen->image(), nullptr);
  EXPECT_EQ(bot.timeToNextAnswer, host::TimeSpan::Zero());
  EXPECT_EQ(bot.lastTimeToAnswer, host::TimeSpan::Zero());
  EXPECT_EQ(bot.questionIndex, 0);
  EXPECT_EQ(bot.possibleMoves, 0);
  // Passing true takes the name from the shipped table instead of the short "bot-" names.
  const auto& table = NameGenerator::playersNames;
  EXPECT_NE(std::find(table.begin(), table.end(), seen->userName()), table.end()) << seen->userName();

  bot.profile->SetState(host::UserState::Offline);
  EXPECT_EQ(seen->state(), host::UserState::Offline);
}

TEST(BotNames, ShippedTableIsTheNamesFileInOrder) {
  // Also proves the generated source escapes Cyrillic followed by digits ("Барсук534") intact.
  auto lines = host::text::Split(fixtures::ReadText(fixtures::SourceDir() / "core/game/bot_names.txt"), '\n');
  ASSERT_FALSE(lines.empty());
  // A final line break leaves one empty piece after the split. One piece is dropped and no more,
  // so a real blank line at the end would still count as a difference.
  if (lines.back().empty()) lines.pop_back();
  // Has to stop the test on failure, since the loop below uses the same index for both lists.
  ASSERT_EQ(NameGenerator::playersNames.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); i++) EXPECT_EQ(NameGenerator::playersNames[i], lines[i]) << i;
}

TEST(BotNames, EveryEntryIsDrawnFirstAndLastIncluded) {
  const auto& table = NameGenerator::playersNames;
  // The keys are views of the table's own strings, which outlive the map.
  std::unordered_map<std::string_view, std::size_t> indexOf;
  for (std::size_t i = 0; i < table.size(); i++) indexOf.emplace(table[i], i);
  // emplace ignores a key that is already there, so equal sizes prove that the names are distinct.
  // With a duplicate, its second index could never be marked as seen.
  ASSERT_EQ(indexOf.size(), table.size());

  // A fixed seed: the same draws every run, so coverage is a fact, not luck. An index drawn
  // from one short of the table would never reach the last entry.
  host::Random::InitState(2024);
  std::vector<bool> seen(table.size());
  std::size_t left = table.size();
  // Stops as soon as nothing is left to see; 100000 is just the limit for when an entry never
  // comes up.
  for (int draw = 0; draw < 100000 && left > 0; draw++) {
    auto it = indexOf.find(NameGenerator::GetRandomUserName());
    ASSERT_NE(it, indexOf.end());
    // left goes down on the first sighting only, so it equals the number of entries not drawn yet.
    if (!seen[it->second]) {
      seen[it->second] = true;
      left--;
    }
  }
  // The two ends are checked by themselves so that an off-by-one in the drawing is named directly,
  // not hidden in the count.
  EXPECT_TRUE(seen.front());
  EXPECT_TRUE(seen.back());
  EXPECT_EQ(left, 0u);
}

TEST(BotNames, CheckFindsEveryFaultOfAList) {
  // count is the number of lines expected, not of usable names. "Anna, Bob, ANNA" with a count of
  // 3 therefore reports the duplicate but no wrong number of lines. names lists what is kept after
  // faulty lines are left out, and a wrong count leaves the names as they are.
  struct Case {
    const char* what;
    std::string text;
    std::size_t count;
    std::vector<std::string> names;
    std::vector<std::string> problems;
  } cases[] = {
      {"good", "Anna\nМаша Зимина\n", 2, {"Anna", "Маша Зимина"}, {}},
      {"BOM, CR-LF, no final break", "\xEF\xBB\xBF" "Anna\r\nBob", 2, {"Anna", "Bob"}, {}},
      {"duplicate ignoring case", "Anna\nBob\nANNA\n", 3, {"Anna", "Bob"}, {"line 3: \"ANNA\" repeats line 1 (case ignored)"}},
      {"Cyrillic duplicate", "Ёжик77\nёжик77\n", 2, {"Ёжик77"}, {"line 2: \"ёжик77\" repeats line 1 (case ignored)"}},
      {"empty line", "Anna\n\nBob\n", 3, {"Anna", "Bob"}, {"line 2: empty line"}},
      {"blank line at the end", "Anna\nBob\n\n", 3, {"Anna", "Bob"}, {"line 3: empty line"}},
      // 20 Cyrillic letters are 40 bytes but 20 units: they fit.
      {"twenty units fit", "ЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯ\n", 1, {"ЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯ"}, {}},
      {"too long", "AAAAAAAAAAAAAAAAAAAAA\n", 1, {}, {"line 1: \"AAAAAAAAAAAAAAAAAAAAA\" is 21 UTF-16 units long, at most 20 fit"}},
      // An emoji outside the basic plane counts two units.
      {"surrogate pair", "AAAAAAAAAAAAAAAAAAA\xF0\x9F\x98\x80\n", 1, {}, {"line 1: \"AAAAAAAAAAAAAAAAAAA\xF0\x9F\x98\x80\" is 21 UTF-16 units long, at most 20 fit"}},
      {"invalid UTF-8", "An\xFFna\n", 1, {}, {"line 1: not valid UTF-8"}},
      {"white space", " Anna\n", 1, {}, {"line 1: white space around \" Anna\""}},
      {"control character", "An\tna\n", 1, {}, {"line 1: a control character in \"An\tna\""}},
      {"too few", "Anna\n", 2, {"Anna"}, {"1 lines, 2 names expected"}},
      {"too many", "Anna\nBob\nCleo\n", 2, {"Anna", "Bob", "Cleo"}, {"3 lines, 2 names expected"}},
  };
  for (const auto& c : cases) {
    auto list = vornix::CheckBotNames(c.text, c.count);
    EXPECT_EQ(list.names, c.names) << c.what;
    EXPECT_EQ(list.problems, c.problems) << c.what;
  }
}

namespace {

// status is what pclose returned, or -1 if the program could not be started through the pipe.
struct Run {
  int status;
  std::string output;
};

// Runs the built check program through the shell. popen captures standard output alone, so 2>&1 is
// needed to get the error messages into the same text.
Run RunCheck(const std::string& arguments) {
  std::string command = (fixtures::BuildDir() / "core/game/bot_names_check").string() + " " + arguments + " 2>&1";
  Run run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (auto n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  // This is a wait status, not the bare exit code, so the tests compare it with zero and with
  // nothing else.
  run.status = pclose(pipe);
  return run;
}

}  // namespace

TEST(BotNames, CheckProgramFailsTheBuildOnADuplicateAndLeavesNoTable) {
  fixtures::TempFolder temp;
  auto out = temp / "table.cpp";
  // An old table is put in place first. A failed check has to remove it, otherwise a build could
  // carry on with names that were never checked.
  fixtures::WriteText(out, "stale");
  auto fixture = fixtures::SourceDir() / "tests/core/game/fixtures/bot_names_duplicate.txt";
  auto run = RunCheck(fixture.string() + " --count 3 --out " + out.string());
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("line 3: \"quietotter\" repeats line 1"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(out));

  auto good = temp / "good.txt";
  fixtures::WriteText(good, "QuietOtter\nМаша Зимина\n");
  // Writes to the same path as the failed run, which shows that a corrected list brings the table
  // back. Its content must match what BotNamesSource gives for these names.
  run = RunCheck(good.string() + " --count 2 --out " + out.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(fixtures::ReadText(out), vornix::BotNamesSource({"QuietOtter", "Маша Зимина"}));
}
