// SPDX-License-Identifier: MIT
// The leaderboard report at the end of the save: only race and bot games of a signed-in player,
// with the game's own score.
#include <gtest/gtest.h>

#include "core/content/save_load.h"
#include "core/game/leaderboard_report.h"
#include "core/game/play_games_ids.h"
#include "core/game/save_user_data_script.h"
#include "core/services/settings.h"
#include "host/base/log.h"
#include "host/scene/social.h"
#include "tests/support/temp_folder.h"

using namespace vornix;
using namespace vornix::game;

namespace {

// A social platform that keeps the scores reported to it and answers at once.
class Board : public host::ISocialPlatform {
 public:
  // Only signedIn varies between cases. The identity is fixed, and the friend and login calls do
  // nothing and never invoke their callbacks.
  struct User : host::ILocalUser {
    bool signedIn = false;
    std::string userName() const override { return "me"; }
    std::string id() const override { return "g_me"; }
    bool isFriend() const override { return false; }
    host::UserState state() const override { return host::UserState::Online; }
    std::shared_ptr<host::Sprite> image() override { return nullptr; }
    bool authenticated() const override { return signedIn; }
    bool underage() const override { return false; }
    std::vector<std::shared_ptr<host::IUserProfile>> friends() const override { return {}; }
    void Authenticate(std::function<void(bool)>) override {}
    void Authenticate(std::function<void(bool, std::string)>) override {}
    void LoadFriends(std::function<void(bool)>) override {}
  } user;
  std::vector<std::pair<std::string, std::int64_t>> reported;
  bool accepts = true;

  host::ILocalUser& localUser() override { return user; }
  // Calls done before returning, with whatever accepts holds. The success line that the callback
  // leads to is therefore already in the log when the reporting call comes back, and the tests
  // need no waiting.
  void ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> done) override {
    reported.emplace_back(board, score);
    done(accepts);
  }
  void Authenticate(host::ILocalUser&, std::function<void(bool)>) override {}
  void Authenticate(host::ILocalUser&, std::function<void(bool, std::string)>) override {}
  void LoadFriends(host::ILocalUser&, std::function<void(bool)>) override {}
  void LoadUsers(const std::vector<std::string>&, std::function<void(std::vector<std::shared_ptr<host::IUserProfile>>)>) override {}
  void ReportProgress(const std::string&, double, std::function<void(bool)>) override {}
  void ShowAchievementsUI() override {}
  void ShowLeaderboardUI() override {}
};

}  // namespace

TEST(LeaderboardReport, OnlyRaceAndBotGamesOfASignedInPlayerWithTheGamesOwnScore) {
  fixtures::TempFolder dir;
  // Storage is pointed into the temporary folder before any game is finished, so the test does not
  // depend on the folders of a real installation.
  SaveLoad::Configure({dir / "shipped", dir / "persistent", false, {}, {}});
  Settings settings;
  settings.Set("gpgs_leaderboard", "CgkI_races");
  // The id goes in through the settings key and comes out through PlayGamesIds, so the expected
  // rows below also check that this key is the one read.
  std::string leaderboard = PlayGamesIds(settings).leaderboard;
  // An empty reported list means the platform must not be called at all. Otherwise exactly one
  // pair of board id and score is expected.
  struct Case {
    const char* what;
    bool signedIn, multiplayer, bot;
    std::vector<std::pair<std::string, std::int64_t>> reported;
  } cases[] = {
      {"not signed in, a bot game", false, false, true, {}},
      {"a single-player win", true, false, false, {}},
      {"a bot game", true, false, true, {{"CgkI_races", 3200}}},
      {"a race", true, true, false, {{"CgkI_races", 3200}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The log and the board are new for each row, so a report from an earlier case cannot satisfy
    // a later one.
    host::LogCapture log;
    Board board;
    board.user.signedIn = c.signedIn;
    // The board is a local of this iteration and is registered by address. It has to be
    // unregistered at the end of the body, before it is destroyed.
    host::Social::SetActive(&board);
    UserData progress;
    progress.Score = 50000;  // the total is higher: the game's own score is reported
    // 3200 is the score of this one game; the 0, 3, 0 after it are level, stars and variant. The
    // row supplies only the last two flags, so the cases differ in nothing else but the sign-in.
    auto record = std::make_shared<BrainoryGameSave>("g", nullptr, std::vector<std::shared_ptr<QuizGameRound>>{},
                                                        host::DateTime::Now(), host::DateTime::Now(), 3,
                                                        GameOverType::COMPLETE, 3200, 0, 3, 0, c.multiplayer, c.bot);
    SaveFinishedGame(record, nullptr, progress, leaderboard);
    EXPECT_EQ(board.reported, c.reported);
    // 50000 + 3200 = 53200 holds for all four rows, including those that report nothing: adding to
    // the total does not depend on sign-in or on the kind of game.
    EXPECT_EQ(progress.Score, 53200) << "every game is saved";
    // Compares two booleans, so it checks both directions: the line must appear when a report is
    // expected and must be absent when none is.
    EXPECT_EQ(log.Contains(host::LogLevel::Info, "Leaderboard CgkI_races update success: True"), !c.reported.empty());
    host::Social::SetActive(nullptr);
  }
  // A refusal by the platform still reaches the callback. The outcome is logged with False, and
  // the call returns normally.
  Board refusing;
  refusing.user.signedIn = true;
  refusing.accepts = false;
  host::Social::SetActive(&refusing);
  host::LogCapture log;
  // A default record with only the multiplayer flag set is enough to pass the game-kind condition.
  // ReportToLeaderboard is called directly here, without the saving that SaveFinishedGame does
  // around it.
  BrainoryGameSave race;
  race.IsMultiplayer = true;
  ReportToLeaderboard(race, leaderboard);
  EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Leaderboard CgkI_races update success: False"));
  host::Social::SetActive(nullptr);
}
