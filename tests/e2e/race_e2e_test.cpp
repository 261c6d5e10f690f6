// SPDX-License-Identifier: MIT
// Two game programs race each other, headless, over the relay and the backend programs on free
// loopback ports: the same six questions in the same order, each other's moves with their marks
// (moves whose bytes hold 0x26 and 0x25 among them), the waits after the third and the sixth,
// the same ranking at the end, and the progress saved; a racer killed mid-race leaves the other
// with a game ended as DISCONNECTED; a backend that is not there ends the search on both.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

#include "core/content/save_load.h"
#include "core/game/user_data.h"
#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "tests/support/child_process.h"
#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using fixtures::ChildProcess;
using vornix::multiplayer::MessageGameMove;

// Right after 255 ms (2,550,000 ticks: the byte 0x26), wrong after 1921 ms (0x25 in its ticks).
const char* kScriptA = "R255,W1921,R1000,W2550,R1921,R500";
// Both delays whose ticks hold the special bytes occur here too, 1921 ms first and 255 ms second,
// so each racer sends both bytes. The expected marks for this script are 1,1,0,1,0,1.
const char* kScriptB = "R1921,R255,W800,R2000,W1200,R900";
constexpr auto kRaceLimit = 180s;

// Returns everything behind the first occurrence of the key, up to the end of the line and not
// just one field. Callers cut a one-digit field out with substr(0, 1). A missing key gives an
// empty string.
std::string After(const std::string& line, const std::string& key) {
  auto at = line.find(key);
  return at == std::string::npos ? std::string() : line.substr(at + key.size());
}

// "q=.. right=.. answer=.. score=.. ticks=.." of a move line.
std::string MoveFields(const std::string& line) { return "q=" + After(line, " q="); }

// Splits the fields at white space and turns each "name=number" into a map entry. A name that is
// absent reads as 0 through operator[], while a value that is not a number makes std::stoll throw.
MessageGameMove ParseMove(const std::string& fields) {
  std::map<std::string, long long> v;
  std::istringstream in(fields);
  std::string item;
  while (in >> item) {
    auto eq = item.find('=');
    v[item.substr(0, eq)] = std::stoll(item.substr(eq + 1));
  }
  // The braces fill the message by position, so this order must follow the order of its members. A
  // non-zero "right" counts as a right answer.
  return {static_cast<std::int32_t>(v["q"]), v["right"] != 0, static_cast<std::int32_t>(v["answer"]),
          static_cast<std::int32_t>(v["score"]), host::TimeSpan(v["ticks"])};
}

// The folder is declared before the processes, so it is destroyed after the relay and the backend.
// The game programs are locals of the test bodies and go before any member does.
class RaceE2E : public ::testing::Test {
 protected:
  fixtures::TempFolder dir;
  std::unique_ptr<ChildProcess> relay, backend;
  std::string relayPort, backendUrl;

  void SetUp() override {
    // Port 0 lets the system pick a free port, so the real number has to be read back from the
    // line the relay prints.
    relay = std::make_unique<ChildProcess>(std::vector<std::string>{
        (fixtures::BuildDir() / "servers/relay/brainory-relay").string(), "--relay_port=0", "--relay_stats_seconds=0"});
    auto listening = relay->WaitForPrefix("relay listening on ", 20s);
    // A fatal failure in SetUp makes the test framework skip the test body, so no race is tried
    // without a relay.
    ASSERT_TRUE(listening) << "the relay did not start";
    relayPort = listening->text.substr(listening->text.rfind(':') + 1);
  }
  // Called by the tests that need a backend and not by SetUp, which lets one test run without it.
  // It must come before Game, which puts the address on the command line.
  void StartBackend() {
    backend = std::make_unique<ChildProcess>(
        std::vector<std::string>{(fixtures::BuildDir() / "servers/backend/brainory-backend").string(), "--backend_port=0",
                                 "--backend_database=" + (dir / "backend.sqlite").string()},
        true);
    // WaitFor yields the index of the matching line and the line itself. The text is searched for
    // anywhere in the line, since it need not stand at the start.
    auto hit = backend->WaitFor([](const std::string& l) { return l.find("listening on http://") != std::string::npos; }, 30s);
    ASSERT_TRUE(hit) << "the backend did not start";
    backendUrl = "http://" + After(hit->second.text, "listening on http://");
  }
  // Each racer gets its own folder under the scratch folder, so their saved progress stays apart.
  // While backendUrl is empty the program is pointed at port 9 of the loopback address, where the
  // search is expected to fail.
  std::unique_ptr<ChildProcess> Game(const std::string& name, const std::string& script) {
    return std::make_unique<ChildProcess>(std::vector<std::string>{
        (fixtures::BuildDir() / "app/brainory").string(), "--offscreen", "--no-audio", "--frames=10000000", "--race-status",
        "--quit-after-race=1", "--race-answers=" + script, "--relay_port=" + relayPort,
        "--backend_url=" + (backendUrl.empty() ? std::string("http://127.0.0.1:9") : backendUrl),
        "--persistent_folder=" + (dir / name).string()});
  }

  // The progress file a game program left in its folder.
  std::shared_ptr<vornix::game::UserData> Saved(const std::string& name) {
    // The configuration belongs to the whole test process, so each call redirects it to the folder
    // of the named racer before loading. Callers check the pointer before using it.
    vornix::SaveLoad::Configure({fixtures::AssetsDir(), dir / name, false, {}, "r2tu6wyhe3gxms9c"});
    std::shared_ptr<vornix::game::UserData> data;
    vornix::SaveLoad::LoadUserData(data);
    return data;
  }
};

// Encodes the move again and searches from the second byte on, so the leading byte can never count
// as a hit. The encoding must hold at least one byte.
bool HoldsByte(const MessageGameMove& move, std::uint8_t byte) {
  auto bytes = vornix::multiplayer::SocketMessages::ObjectToByteArray(move, 12);
  return std::find(bytes.begin() + 1, bytes.end(), byte) != bytes.end();
}

// Finds the first line equal to the whole text. A line that never came gives the latest possible
// time, so a missing wait cannot pass for an early one.
ChildProcess::Clock::time_point When(const ChildProcess& p, const std::string& text) {
  for (auto& l : p.Lines())
    if (l.text == text) return l.at;
  return ChildProcess::Clock::time_point::max();
}

}  // namespace

TEST_F(RaceE2E, TwoProgramsRaceTheSameSixQuestionsWaitTogetherAndEndWithTheSameRanking) {
  StartBackend();
  auto a = Game("a", kScriptA);
  auto b = Game("b", kScriptB);
  auto overA = a->WaitForPrefix("race over ", kRaceLimit);
  auto overB = b->WaitForPrefix("race over ", kRaceLimit);
  ASSERT_TRUE(overA && overB) << "the race did not end";
  // The save is reported on a line of its own, so the progress files are read only after both
  // lines have been seen.
  ASSERT_TRUE(a->WaitForPrefix("race saved ", 20s) && b->WaitForPrefix("race saved ", 20s));

  // One host, one guest, numbered by their places in the room.
  auto assignedA = a->LinesStartingWith("race assigned "), assignedB = b->LinesStartingWith("race assigned ");
  ASSERT_EQ(assignedA.size(), 1u);
  ASSERT_EQ(assignedB.size(), 1u);
  EXPECT_NE(After(assignedA[0], "host="), After(assignedB[0], "host=")) << assignedA[0] << " / " << assignedB[0];
  EXPECT_EQ(After(assignedA[0], "participants="), After(assignedB[0], "participants="));

  auto startA = a->LinesStartingWith("race start questions="), startB = b->LinesStartingWith("race start questions=");
  ASSERT_EQ(startA.size(), 1u);
  EXPECT_EQ(startA, startB) << "the same questions in the same order";
  // Five commas separate six question numbers.
  EXPECT_EQ(std::count(startA[0].begin(), startA[0].end(), ','), 5);

  // Each side's six moves reach the other with every field, the right/wrong mark included.
  std::vector<MessageGameMove> delivered;
  // Runs the same checks in both directions: first a sends and b hears, then the other way round.
  for (auto [me, other, script] : {std::tuple{a.get(), b.get(), kScriptA}, std::tuple{b.get(), a.get(), kScriptB}}) {
    auto sent = me->LinesStartingWith("race move "), heard = other->LinesStartingWith("race remote ");
    ASSERT_EQ(sent.size(), 6u);
    ASSERT_EQ(heard.size(), 6u);
    std::string marks;
    for (std::size_t i = 0; i < 6; i++) {
      EXPECT_EQ(MoveFields(sent[i]), MoveFields(heard[i])) << "move " << i + 1;
      // Only the first character is compared because After returns the rest of the line with it.
      EXPECT_EQ(After(sent[i], "player=").substr(0, 1), After(heard[i], "player=").substr(0, 1));
      marks += After(sent[i], " right=").substr(0, 1);
      // The moves are taken from the receiving side, so the byte checks below look at values that
      // have crossed the relay.
      delivered.push_back(ParseMove(MoveFields(heard[i])));
    }
    std::string wanted;
    std::istringstream items(script);
    // The first letter of each item decides its mark: kScriptA gives "101011".
    for (std::string item; std::getline(items, item, ',');) wanted += item[0] == 'R' ? "1" : "0";
    EXPECT_EQ(marks, wanted);
  }
  // A default move must hold neither byte, otherwise the two checks below would pass on the fixed
  // parts of the encoding.
  ASSERT_FALSE(HoldsByte(MessageGameMove{}, 0x26) || HoldsByte(MessageGameMove{}, 0x25)) << "only values can hold them";
  EXPECT_TRUE(std::any_of(delivered.begin(), delivered.end(), [](auto& m) { return HoldsByte(m, 0x26); }));
  EXPECT_TRUE(std::any_of(delivered.begin(), delivered.end(), [](auto& m) { return HoldsByte(m, 0x25); }));

  // Both wait after the third and the sixth; nobody goes on before both wait, so they end together.
  for (auto* p : {a.get(), b.get()}) {
    EXPECT_EQ(p->LinesStartingWith("race wait "), (std::vector<std::string>{"race wait after=3", "race wait after=6"}));
    EXPECT_EQ(p->LinesStartingWith("race go "), (std::vector<std::string>{"race go after=3", "race go after=6"}));
  }
  for (const char* k : {"3", "6"}) {
    // The later of the two waits sets the bound. If one racer waits at 10 s and the other at 12 s,
    // neither may go on before 12 s.
    auto lastWait = std::max(When(*a, std::string("race wait after=") + k), When(*b, std::string("race wait after=") + k));
    EXPECT_GE(When(*a, std::string("race go after=") + k), lastWait) << k;
    EXPECT_GE(When(*b, std::string("race go after=") + k), lastWait) << k;
  }
  EXPECT_EQ(overA->text, overB->text) << "the same ranking";
  // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
  EXPECT_EQ(overA->text.rfind("race over COMPLETE ranking=", 0), 0u) << overA->text;

  for (const char* name : {"a", "b"}) {
    auto saved = Saved(name);
    ASSERT_TRUE(saved) << name;
    ASSERT_EQ(saved->games.size(), 1u) << name;
    EXPECT_EQ(saved->games[0]->Result, vornix::game::GameOverType::COMPLETE);
    EXPECT_TRUE(saved->games[0]->IsMultiplayer);
  }
}

TEST_F(RaceE2E, ARacerKilledAfterTheSecondQuestionLeavesTheOtherDisconnectedAndSaved) {
  StartBackend();
  // Both rounds share one relay and one backend, and between them cover the loss of either role.
  for (bool killHost : {true, false}) {
    SCOPED_TRACE(killHost ? "the host killed" : "the guest killed");
    // The round's name goes into the folder names, so the second survivor starts without the first
    // round's progress and must end with exactly one game.
    std::string round = killHost ? "host" : "guest";
    auto a = Game(round + "-a", kScriptA);
    auto b = Game(round + "-b", kScriptB);
    ASSERT_TRUE(a->WaitForPrefix("race assigned ", kRaceLimit) && b->WaitForPrefix("race assigned ", kRaceLimit));
    // The programs settle between themselves who hosts, so the role is read from the output. The
    // whole rest of the line is compared, which needs host= to be its last field.
    bool aHosts = After(a->LinesStartingWith("race assigned ")[0], "host=") == "1";
    // Picks a when its role is the one to be killed. With killHost false and a as guest, both
    // sides are false and a is the victim.
    auto& victim = aHosts == killHost ? a : b;
    auto& survivor = aHosts == killHost ? b : a;
    std::string survivorFolder = round + (aHosts == killHost ? "-b" : "-a");

    auto second = victim->WaitFor([](const std::string& l) { return l.rfind("race move ", 0) == 0; }, kRaceLimit);
    ASSERT_TRUE(second);
    // The search resumes one line after the first hit; without that start index the same move
    // would match twice.
    ASSERT_TRUE(victim->WaitFor([](const std::string& l) { return l.rfind("race move ", 0) == 0; }, kRaceLimit,
                                second->first + 1));
    // SIGKILL cannot be caught, so the victim has no chance to announce that it is leaving.
    victim->Kill(SIGKILL);
    auto over = survivor->WaitForPrefix("race over ", 20s);
    ASSERT_TRUE(over) << "the survivor did not end";
    EXPECT_EQ(over->text.rfind("race over DISCONNECTED ", 0), 0u) << over->text;
    auto saved = survivor->WaitForPrefix("race saved ", 20s);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text, "race saved games=1 last=DISCONNECTED");
    // The survivor may still answer the third question, but the wait after it needs the other
    // racer, so a fourth move cannot follow.
    EXPECT_LE(survivor->LinesStartingWith("race move ").size(), 3u) << "it ended mid-race";
    victim->Stop();
    survivor->Stop();
    auto file = Saved(survivorFolder);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->games.size(), 1u);
    EXPECT_EQ(file->games[0]->Result, vornix::game::GameOverType::DISCONNECTED);
  }
}

// StartBackend is left out on purpose, which leaves backendUrl empty and gives both games the
// fallback address.
TEST_F(RaceE2E, WithoutTheBackendBothSearchesEndAndNoRaceStarts) {
  auto a = Game("a", kScriptA);
  auto b = Game("b", kScriptB);
  EXPECT_TRUE(a->WaitForPrefix("race failed", kRaceLimit));
  EXPECT_TRUE(b->WaitForPrefix("race failed", kRaceLimit));
  EXPECT_TRUE(a->LinesStartingWith("race start").empty());
  EXPECT_TRUE(b->LinesStartingWith("race start").empty());
}
