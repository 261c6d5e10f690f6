// SPDX-License-Identifier: MIT
// The whole set-up of deploy/cluster.sh, as a player meets it: 50 scripted races through HAProxy
// over three relays and two backends, and two game programs racing each other from two relays;
// then one relay killed mid-race and Redis restarted mid-run; then one Ctrl-C for everything.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <regex>
#include <set>

#include "tests/servers/cluster/scripted_racer.h"
#include "tests/servers/relay/redis_process.h"
#include "tests/support/child_process.h"
#include "tests/support/paths.h"

namespace {

using namespace std::chrono_literals;
using cluster_test::RaceOutcome;
using cluster_test::ScriptedRacer;
using fixtures::ChildProcess;

std::string Field(const std::string& line, const std::string& key) {
  auto at = line.find(key + "=");
  if (at == std::string::npos) return {};
  at += key.size() + 1;
  return line.substr(at, line.find(' ', at) - at);
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A folder of its own, short: PostgreSQL's and Redis's sockets live in it.
struct Folder {
  Folder() {
    path = std::filesystem::path("/tmp") / ("bcl-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

struct Relay {
  pid_t pid = 0;
  std::uint16_t port = 0;
  std::filesystem::path log;
};

class ClusterE2E : public ::testing::Test {
 protected:
  Folder dir;
  std::unique_ptr<ChildProcess> cluster;
  std::vector<Relay> relays;
  pid_t redisPid = 0, haproxyPid = 0;
  std::string redisConfig;
  std::uint16_t relayPort = 0;
  int backendPort = 0;
  std::vector<pid_t> pids;

  void SetUp() override {
    if (!relay_test::RedisProcess::Installed() || !std::filesystem::exists("/usr/sbin/haproxy"))
      GTEST_SKIP() << "redis-server or haproxy is not installed";
    // Its Ctrl-C must reach it even when this test was started with SIGINT ignored.
    struct sigaction dflt {}, old{};
    dflt.sa_handler = SIG_DFL;
    ::sigaction(SIGINT, &dflt, &old);
    cluster = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/env", "BRAINORY_CLUSTER_DIR=" + dir.path.string(),
                                 "BRAINORY_RELAY_STATS_SECONDS=1",
                                 (fixtures::SourceDir() / "deploy/cluster.sh").string(), fixtures::BuildDir().string()},
        true);
    ::sigaction(SIGINT, &old, nullptr);
    auto ready = cluster->WaitForPrefix("cluster: ready", 60s);
    ASSERT_TRUE(ready) << Output();
    for (auto& line : cluster->Lines()) {
      const std::string& l = line.text;
      if (l.rfind("relay ", 0) == 0 && !Field(l, "pid").empty()) {
        relays.push_back({std::stoi(Field(l, "pid")), static_cast<std::uint16_t>(std::stoi(Field(l, "port"))), Field(l, "log")});
        pids.push_back(relays.back().pid);
      } else if (l.rfind("redis: ", 0) == 0) {
        redisPid = std::stoi(Field(l, "pid"));
        redisConfig = Field(l, "config");
      } else if (l.rfind("haproxy: ", 0) == 0) {
        haproxyPid = std::stoi(Field(l, "pid"));
        relayPort = static_cast<std::uint16_t>(std::stoi(Field(l, "relay_port")));
        backendPort = std::stoi(Field(l, "backend_port"));
      } else if (l.rfind("backend ", 0) == 0 && !Field(l, "pid").empty()) {
        pids.push_back(std::stoi(Field(l, "pid")));
      }
    }
    pids.insert(pids.end(), {redisPid, haproxyPid});
    ASSERT_EQ(relays.size(), 3u) << Output();
    ASSERT_EQ(pids.size(), 7u) << Output();
  }

  std::string Output() const {
    std::string all;
    if (cluster)
      for (auto& l : cluster->Lines()) all += l.text + "\n";
    return all;
  }

  // Races of scripted pairs, their players joining one after the other (as many players reach
  // HAProxy in turn, which spreads them over the relays), run at once.
  std::vector<std::future<RaceOutcome>> StartRaces(int races, std::chrono::milliseconds pace, std::uint16_t port = 0) {
    std::vector<std::future<RaceOutcome>> racers;
    for (int i = 0; i < 2 * races; i++) {
      racers.push_back(std::async(std::launch::async, [this, pace, i, port] {
        return ScriptedRacer(port ? port : relayPort, backendPort, pace, i).Run();
      }));
      std::this_thread::sleep_for(3ms);
    }
    return racers;
  }
  static std::vector<RaceOutcome> Outcomes(std::vector<std::future<RaceOutcome>>& racers) {
    std::vector<RaceOutcome> out;
    for (auto& r : racers) out.push_back(r.get());
    return out;
  }
  // The two sides of each race, by the room's roster.
  static std::map<std::string, std::vector<RaceOutcome>> ByRoom(const std::vector<RaceOutcome>& outcomes) {
    std::map<std::string, std::vector<RaceOutcome>> rooms;
    for (auto& o : outcomes) rooms[o.roster].push_back(o);
    return rooms;
  }
  static void ExpectCompleteAndAlike(const std::vector<RaceOutcome>& outcomes, std::size_t races) {
    auto rooms = ByRoom(outcomes);
    EXPECT_EQ(rooms.size(), races);
    for (auto& [roster, sides] : rooms) {
      SCOPED_TRACE("room " + roster);
      ASSERT_EQ(sides.size(), 2u);
      for (auto& s : sides) {
        EXPECT_EQ(s.result, "COMPLETE") << s.why;
        EXPECT_EQ(s.movesHeard, ScriptedRacer::kQuestions);
      }
      EXPECT_EQ(sides[0].ranking, sides[1].ranking);
      EXPECT_EQ(sides[0].questions, sides[1].questions);
    }
  }

  // The newest value of a counter in a relay's log of counters.
  static long Counter(const Relay& r, const std::string& name) {
    std::string text = Read(r.log);
    auto at = text.rfind(" " + name + "=");
    return at == std::string::npos ? -1 : std::stol(text.substr(at + name.size() + 2));
  }

  std::unique_ptr<ChildProcess> Game(const std::string& name, std::uint16_t port, const std::string& script) {
    return std::make_unique<ChildProcess>(std::vector<std::string>{
        (fixtures::BuildDir() / "app/brainory").string(), "--offscreen", "--no-audio", "--frames=10000000", "--race-status",
        "--quit-after-race=1", "--race-answers=" + script, "--relay_host=127.0.0.1", "--relay_port=" + std::to_string(port),
        "--backend_url=http://127.0.0.1:" + std::to_string(backendPort), "--persistent_folder=" + (dir.path / name).string()});
  }
};

bool Gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

TEST_F(ClusterE2E, RacesAcrossThreeRelaysSurviveARelayKilledAndRedisRestartedAndOneCtrlCStopsAll) {
  // Two game programs, each on a relay of its own, race each other beside the scripted races.
  auto gameA = Game("game-a", relays[0].port, "R255,W1921,R1000,W2550,R1921,R500");
  ASSERT_TRUE(gameA->WaitForPrefix("race search", 60s));
  std::this_thread::sleep_for(500ms);
  auto gameB = Game("game-b", relays[1].port, "R1921,R255,W800,R2000,W1200,R900");
  ASSERT_TRUE(gameA->WaitForPrefix("race assigned ", 60s) && gameB->WaitForPrefix("race assigned ", 60s));

  {
    SCOPED_TRACE("50 races through HAProxy");
    auto racers = StartRaces(50, 20ms);
    ExpectCompleteAndAlike(Outcomes(racers), 50);
  }
  // The relays' counters show the rooms that crossed: each is counted by both of its relays.
  long across = 0;
  for (int i = 0; i < 30 && across < 2 * 25; i++) {
    std::this_thread::sleep_for(100ms);
    across = 0;
    for (auto& r : relays) across += std::max(0L, Counter(r, "across_made"));
  }
  EXPECT_GE(across, 2 * 25) << "most races of players reaching HAProxy in turn cross relays";

  auto overA = gameA->WaitForPrefix("race over ", 120s), overB = gameB->WaitForPrefix("race over ", 120s);
  ASSERT_TRUE(overA && overB) << "the game programs' race did not end";
  EXPECT_EQ(overA->text.rfind("race over COMPLETE ranking=", 0), 0u) << overA->text;
  EXPECT_EQ(overA->text, overB->text) << "the same ranking";
  EXPECT_EQ(gameA->LinesStartingWith("race remote ").size(), 6u);
  EXPECT_EQ(gameB->LinesStartingWith("race remote ").size(), 6u);

  {
    SCOPED_TRACE("a relay killed mid-race");
    auto racers = StartRaces(8, 400ms);
    std::this_thread::sleep_for(1500ms);  // every room made, a move or two played
    ::kill(relays[2].pid, SIGKILL);
    auto killed = cluster_test::Clock::now();
    auto outcomes = Outcomes(racers);
    int broken = 0, whole = 0;
    for (auto& [roster, sides] : ByRoom(outcomes)) {
      SCOPED_TRACE("room " + roster);
      ASSERT_EQ(sides.size(), 2u);
      int lost = (sides[0].result == "LOST") + (sides[1].result == "LOST");
      if (lost == 0) {
        whole++;
        EXPECT_EQ(sides[0].result, "COMPLETE") << sides[0].why;
        EXPECT_EQ(sides[1].result, "COMPLETE") << sides[1].why;
        EXPECT_EQ(sides[0].ranking, sides[1].ranking);
      } else if (lost == 1) {
        broken++;
        auto& survivor = sides[0].result == "LOST" ? sides[1] : sides[0];
        EXPECT_EQ(survivor.result, "DISCONNECTED") << survivor.why;
        EXPECT_LT(survivor.leftAt - killed, 5s) << "the leave within 5 s";
        EXPECT_LT(survivor.movesHeard, ScriptedRacer::kQuestions) << "it ended mid-race";
      }
    }
    EXPECT_GT(broken, 0) << "some partners were on the killed relay";
    EXPECT_GT(whole, 0) << "some races were on the other two";
  }

  {
    SCOPED_TRACE("Redis restarted mid-run");
    // A race within one relay goes on without Redis.
    auto local = StartRaces(1, 300ms, relays[0].port);
    std::this_thread::sleep_for(500ms);
    ::kill(redisPid, SIGKILL);
    std::this_thread::sleep_for(1s);
    ChildProcess redis({"/usr/bin/redis-server", redisConfig}, true);
    ExpectCompleteAndAlike(Outcomes(local), 1);
    for (int r : {0, 1}) {
      bool back = false;
      for (int i = 0; i < 100 && !back; i++) {
        back = Read(relays[r].log).find("is back: pairing across relays again") != std::string::npos;
        if (!back) std::this_thread::sleep_for(100ms);
      }
      EXPECT_TRUE(back) << Read(relays[r].log);
      EXPECT_NE(Read(relays[r].log).find("lost"), std::string::npos);
      EXPECT_FALSE(Gone(relays[r].pid)) << "relay " << r + 1 << " crashed";
    }
    auto racers = StartRaces(6, 10ms);
    ExpectCompleteAndAlike(Outcomes(racers), 6);
    redis.Stop();
  }

  gameA->Stop();
  gameB->Stop();
  cluster->Kill(SIGINT);
  EXPECT_TRUE(cluster->WaitForPrefix("cluster: stopped", 20s)) << Output();
  for (pid_t pid : pids) {
    bool gone = false;
    for (int i = 0; i < 100 && !gone; i++) {
      gone = Gone(pid);
      if (!gone) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(gone) << "pid " << pid << " still runs";
  }
}
