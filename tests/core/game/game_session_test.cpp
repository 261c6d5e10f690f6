// SPDX-License-Identifier: MIT
// A game session on a scene object of its own, with no screen: the pacing between rounds and a
// view's hold on it, the wait points with the other players, and what goes to the race.
#include "core/game/game_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game/quiz_score_strategy.h"
#include "core/game/random_question_selection.h"
#include "host/headless/headless_host.h"
#include "tests/support/content_fixtures.h"

using namespace vornix;
using namespace vornix::game;

namespace {

// The race as the session sees it: it records what the session reports.
struct RecordingRace : RaceLink {
  bool host = true;
  // Moves and state messages share one list, so a test can see their order as well as their
  // content.
  std::vector<std::string> reports;
  bool IamHost() const override { return host; }
  // The id is built from the name, so the participant "me" gets "id-me", the same as MyPlayerId.
  // That match lets the session recognise the local racer's own place.
  std::shared_ptr<host::IUserProfile> GetParticipantProfile(const std::string& name) override {
    return std::make_shared<host::UserProfile>(name, "id-" + name, false, host::UserState::Online);
  }
  std::string MyPlayerId() override { return "id-me"; }
  std::string PlayerIdOf(const std::string&) override { return {}; }
  void ReportState(int, multiplayer::GameStateKey message, int) override { reports.push_back(ToString(message)); }
  // Gives text such as "move 0 q5 right 10": player, question id, result, score. The remaining
  // number and the time are dropped.
  void ReportMove(int player, int question, bool right, int, int score, host::TimeSpan) override {
    reports.push_back("move " + std::to_string(player) + " q" + std::to_string(question) + (right ? " right " : " wrong ") +
                      std::to_string(score));
  }
  void CreateQuickGame() override {}
  void CleanUp() override {}
};

class Session : public ::testing::Test {
 protected:
  // Declared before the session pointer and built before SetUp runs, because the scene object is
  // created on it. Time moves on only when a test runs frames through it.
  host::headless::HeadlessHost host{1080, 1920, 1, 0.05};
  GameSession* session = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    session = host::GameObject::Create("Game")->AddComponent<GameSession>();
    session->questionsPack = fixtures::PackOf(6);
    session->scoreStrategy = std::make_shared<QuizScoreStrategy>();
    session->questionSelection = std::make_shared<RandomQuestionSelection>();
    session->localProfile = [] { return std::make_shared<host::UserProfile>("Я", "id-me", false, host::UserState::Online); };
    session->category = fixtures::Category("c");
    // Equal to the size of the pack, so a game can use each of its six questions.
    session->category->qcount = 6;
    session->category->hearts = 0;
    session->SetInputKind(InputKind::Text);
    // This and the following handlers write to one list, which lets the tests check the order
    // across different signals.
    session->OnRoundStart += [this](std::shared_ptr<Question>, int i) { events.push_back("round " + std::to_string(i)); };
    // The step is logged as its number, so the expectations below read "pacing 0" to "pacing 3".
    session->OnPacing += [this](PacingStep step) { events.push_back("pacing " + std::to_string(static_cast<int>(step))); };
    session->OnWaitForOthers += [this] { events.push_back("wait"); };
    session->OnWaitOver += [this] { events.push_back("go on"); };
    session->OnBotBus += [this](multiplayer::GameStateKey key, int, const std::string& sender) {
      events.push_back("bus " + ToString(key) + " " + sender);
    };
    host.Frame();
  }
  void AnswerRight() { session->Answer(session->game->CurrentQuestion()->RightAnswer()); }
  // Each name doubles as the player's id, so a signal sent later from "bot-1" finds its player.
  void Others(std::vector<std::string> names) {
    std::vector<std::shared_ptr<host::IUserProfile>> profiles;
    for (auto& n : names) profiles.push_back(std::make_shared<host::UserProfile>(n, n, false, host::UserState::Online));
    session->AssignRemotePlayers(profiles, true);
  }
};

}  // namespace

TEST_F(Session, AGameAlonePacesItselfAndWaitsWhileTheViewHoldsIt) {
  session->InitGame();
  session->StartGame();
  // A new game first drops what an earlier one left pending.
  EXPECT_EQ(events, (std::vector<std::string>{"pacing 3", "round 0"}));
  events.clear();
  AnswerRight();
  // 0.9 seconds is just short of the one-second view of the answer, and the 0.2 that follow take
  // it to 1.1, just past it.
  host.RunFor(0.9);
  EXPECT_TRUE(events.empty()) << "the answer stays in view for a second";
  host.RunFor(0.2);
  EXPECT_EQ(events, (std::vector<std::string>{"pacing 0"}));  // the answer leaves
  host.RunFor(0.5);
  // By 1.6 seconds after the answer the change is complete: step 0 and step 1 come before the new
  // round starts, step 2 after it.
  EXPECT_EQ(events, (std::vector<std::string>{"pacing 0", "pacing 1", "round 1", "pacing 2"}));

  // A view that holds the pacing (an explanation being read) is waited for, however long.
  events.clear();
  // The hold is set before the answer, so it is already in force when the second of viewing time
  // ends.
  session->HoldPacing(true);
  AnswerRight();
  host.RunFor(5);
  EXPECT_TRUE(events.empty());
  session->HoldPacing(false);
  // After the release 0.6 seconds are enough for the whole change. The viewing second passed
  // during the hold and is not waited for again.
  host.RunFor(0.6);
  EXPECT_EQ(events, (std::vector<std::string>{"pacing 0", "pacing 1", "round 2", "pacing 2"}));
}

// Follows one wait point from start to end: the third answer, the session's own notice, the
// notices of both bots one by one, and the delayed start of the fourth round.
TEST_F(Session, ABotGameWaitsAfterTheThirdRoundUntilEveryOtherPlayerWaits) {
  session->InitGame();
  session->isPlayWithBots = true;
  Others({"bot-1", "bot-2"});
  session->StartGame();
  for (int round = 0; round < 3; ++round) {
    AnswerRight();
    // 1.6 seconds carry the game into the next round. After the third answer 1.2 are enough to get
    // past the viewing second and into the wait.
    host.RunFor(round < 2 ? 1.6 : 1.2);
  }
  // The index counts from 0, so 2 is the third round.
  EXPECT_EQ(session->roundIndex(), 2);
  EXPECT_TRUE(session->waitingForOthers);
  // The session announces its own wait on the bot bus under the local player's id, so the bots can
  // learn of it.
  EXPECT_EQ(events.back(), "bus ReportSetAnswersAndWait id-me");
  session->ReceiveStateSignal(multiplayer::GameStateKey::ReportSetAnswersAndWait, 0, "bot-1");
  host.RunFor(3);
  EXPECT_EQ(session->roundIndex(), 2) << "one player still answers";
  session->ReceiveStateSignal(multiplayer::GameStateKey::ReportSetAnswersAndWait, 0, "bot-2");
  // Sent as soon as the last player reports, before another frame runs. The next round itself
  // starts about two seconds later, as the 1.9 and 0.3 second steps show.
  EXPECT_EQ(events.back(), "bus ContinueGameAfterWait id-me");
  host.RunFor(1.9);
  EXPECT_EQ(session->roundIndex(), 2) << "two seconds after everyone waits";
  host.RunFor(0.3);
  EXPECT_EQ(session->roundIndex(), 3);
  EXPECT_FALSE(session->waitingForOthers);
  // The flags have to be cleared here, or the next wait point would count these players as already
  // waiting.
  for (auto& p : session->RemotePlayers()) EXPECT_FALSE(p->waiting);
  // The repeated signals must not open or close the wait a second time.
  EXPECT_EQ(std::count(events.begin(), events.end(), "wait"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "go on"), 1);
}

TEST_F(Session, ARaceReportsTheLocalAnswersAndWaitsButNotASpelledWord) {
  auto race = std::make_shared<RecordingRace>();
  session->race = race;
  session->InitGame();
  session->isMultiplayer = true;
  // The local racer's own place is no remote player; the others keep their numbers.
  session->AssignRemotePlayers(std::vector<std::string>{"me", "Анна"}, true);
  // "me" resolves to the local id and is left out, so one remote player remains. Анна keeps number
  // 1, her place in the full list, rather than moving up to 0.
  ASSERT_EQ(session->RemotePlayers().size(), 1u);
  EXPECT_EQ(session->RemotePlayers()[0]->number, 1);
  EXPECT_EQ(session->RemotePlayers()[0]->participantId, "id-Анна");
  session->StartGame();
  // Taken before answering, because the selection is random and the id cannot be written into the
  // expectation.
  int first = session->game->CurrentQuestion()->id;
  AnswerRight();
  ASSERT_EQ(race->reports.size(), 1u);
  // rfind with position 0 tests for a prefix. The score at the end of the report is left open.
  EXPECT_EQ(race->reports[0].rfind("move 0 q" + std::to_string(first) + " right ", 0), 0u) << race->reports[0];
  host.RunFor(1.6);
  // The spelled answer must add no report, yet it still ends its round: the wait below comes after
  // one more answer, the third.
  session->AnswerSpelled(session->game->CurrentQuestion()->RightAnswer());
  EXPECT_EQ(race->reports.size(), 1u);
  host.RunFor(1.6);
  AnswerRight();
  // Long enough to pass the viewing second, so the wait is reported after the move and stands last
  // in the list.
  host.RunFor(1.2);
  EXPECT_EQ(race->reports.back(), "ReportSetAnswersAndWait");
}
