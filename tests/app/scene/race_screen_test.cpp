// SPDX-License-Identifier: MIT
// The game screen in a race on the game's own scene: who the remote player is on each side, the
// moves the local player sends, the wait points and who decides to go on, the continue control,
// a peer that drops, a race that cannot start, the player lists, and the bot message bus.
#include <gtest/gtest.h>

#include "core/screens/find_game_modal.h"
#include "tests/app/scene/race_fixture.h"

using namespace app_test;

namespace {

// The bool parameter goes straight to Pair: true plays the test as host, false as guest, so both
// sides of the pairing pass through the same checks.
class RaceSides : public RaceOnTheScene, public ::testing::WithParamInterface<bool> {};

// A null question becomes -1, so a gap in the session's list shows up as a mismatch in the
// comparison instead of being dereferenced.
std::vector<int> QuestionIds(const std::vector<std::shared_ptr<vornix::Question>>& questions) {
  std::vector<int> ids;
  for (auto& q : questions) ids.push_back(q ? q->id : -1);
  return ids;
}

}  // namespace

TEST_P(RaceSides, EachPlayerHasTheOtherAsItsRemotePlayerAndTheSessionsQuestionsInOrder) {
  bool asHost = GetParam();
  std::vector<std::string> assigned;
  // Subscribed before Pair, because the race is assigned while pairing runs. The local number is
  // appended to the names as text, so a single comparison covers both: the host expects the two
  // names followed by "0", the guest the same names followed by "1".
  Session().OnRaceAssigned += [&](int me, std::string, std::vector<std::string> names) {
    assigned = names;
    assigned.push_back(std::to_string(me));
  };
  Pair(asHost);
  EXPECT_EQ(Race().IamHost(), asHost);
  EXPECT_EQ(Session().myPlayerNumber, asHost ? 0 : 1);
  ASSERT_EQ(Session().RemotePlayers().size(), 1u);
  auto& other = *Session().RemotePlayers()[0];
  EXPECT_EQ(other.number, asHost ? 1 : 0) << "its place in the room";
  EXPECT_EQ(other.participantId, PeerId());
  // The user name is the first ten characters of the relay's id, the form the session's
  // participants list uses: "bbbbbbbbbb-guest" gives "bbbbbbbbbb".
  EXPECT_EQ(other.profile->userName(), PeerId().substr(0, 10));
  EXPECT_EQ(assigned, (std::vector<std::string>{"aaaaaaaaaa", "bbbbbbbbbb", asHost ? "0" : "1"}));

  // SessionJson sends the questions as 101 to 106 but orders them by questions_ids, so equality
  // here proves they were rearranged; the first one shown is therefore 104.
  EXPECT_EQ(QuestionIds(Session().questions), kSessionOrder);
  EXPECT_EQ(Session().inputKind, vornix::game::InputKind::Text);
  EXPECT_EQ(Session().category->qcount, 6);
  EXPECT_EQ(Session().category->hearts, 0);
  EXPECT_EQ(Session().category->time, 30);
  EXPECT_EQ(host->ShownText(names::kGameTextsQuestion), std::optional<std::string>("Вопрос 104?"));
  EXPECT_EQ(host->ShownText(names::kGameQuestionCount), std::optional<std::string>("1/6"));
  EXPECT_FALSE(host->Find(names::kFindGame)->ActiveSelf()) << "the search frame went when the race began";

  // Both lists in number order, the local player in its place.
  auto me = Session().MyProfile();
  auto profiles = Session().PlayerProfiles();
  ASSERT_EQ(profiles.size(), 2u);
  // The index follows the room's order, not who is local: the host finds itself at 0, the guest
  // finds itself at 1 with the host ahead of it.
  EXPECT_EQ(profiles[asHost ? 0 : 1]->id(), me->id());
  EXPECT_EQ(profiles[asHost ? 1 : 0]->id(), PeerId());
  auto players = Session().Players();
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0]->number, 0);
  EXPECT_EQ(players[1]->number, 1);
}

INSTANTIATE_TEST_SUITE_P(HostAndGuest, RaceSides, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Host" : "Guest"; });

TEST_F(RaceOnTheScene, AnAnswerSendsItsMoveATimeOutSendsNone) {
  Pair(true);
  // Read before the click: Answer returns once the next question is running, and by then the same
  // path would lead to that question's right answer.
  auto right = vornix::screens::AnswerButtons::AnswerOf(host->Find(AnswerPath(true))->GetComponent<host::Button>());
  // Two seconds of play give the move a duration that can be told from zero; the bound of 1.9
  // below leaves room for frame steps.
  host->RunFor(2);
  Answer(true);
  ASSERT_EQ(SentMoves().size(), 1u);
  auto& round = *Game().rounds[0];
  MessageGameMove first = SentMoves()[0];
  EXPECT_EQ(first.question_id, 104);
  EXPECT_TRUE(first.isCorrectAnswer);
  EXPECT_EQ(first.answerId, right->id);
  // The move must carry exactly what the local round recorded, time and score alike, since the
  // peer is told of the answer only through this message.
  EXPECT_EQ(first.setAnswerTime, round.duration);
  EXPECT_GT(round.duration.TotalSeconds(), 1.9);
  EXPECT_EQ(first.score, Session().scoreStrategy->ScoreOf(round));
  EXPECT_GT(first.score, 0);

  // A question lasts 30 s in a race, so 31 s without a click is enough to run it out.
  host->RunFor(31);  // the second question times out
  EXPECT_EQ(Game().rounds[1]->answerResult, AnswerResult::TIMEOUT);
  EXPECT_EQ(SentMoves().size(), 1u);
  EXPECT_EQ(Hearts(), 0) << "no hearts in a race: a time-out costs nothing";

  // The local player's record of the time-out: no answer, not right.
  auto local = Session().Players()[0];
  ASSERT_EQ(local->moves.size(), 6u) << "one per round, played or not";
  EXPECT_EQ(local->moves[1].answerId, -1);
  EXPECT_FALSE(local->moves[1].isCorrectAnswer);
  // The second id in kSessionOrder: a timed-out round still records which question was played,
  // which sets it apart from the unplayed rounds, whose id is -1.
  EXPECT_EQ(local->moves[1].question_id, 101);
  EXPECT_EQ(local->moves[4].question_id, -1) << "not played yet";
}

TEST_F(RaceOnTheScene, TheHostWaitsAfterTheThirdAndGoesOnTwoSecondsAfterTheGuestWaitsToo) {
  Pair(true);
  std::vector<std::string> bus;
  // Attached after Pair, so the list holds only signals raised during play. The sender is kept as
  // well, to show that both of the host's own signals carry the local player's id.
  Session().OnBotBus += [&](GameStateKey key, int, std::string sender) {
    bus.push_back(vornix::multiplayer::ToString(key) + " " + sender);
  };
  Answer(true);
  Answer(false);
  // roundIndex counts from zero, so 2 is the third question, the last one before the wait point.
  EXPECT_EQ(Session().roundIndex(), 2) << "the first two rounds go on by themselves";
  EXPECT_EQ(Sent(GameStateKey::ReportSetAnswersAndWait), 0);
  // A bare click rather than Answer, which would also settle the scene: from here on the test
  // counts time itself. The 1.1 s outlast the round-over pause that follows an answer.
  host->Click(AnswerPath(true));
  host->RunFor(1.1);
  EXPECT_TRUE(Session().waitingForOthers);
  EXPECT_EQ(Sent(GameStateKey::ReportSetAnswersAndWait), 1);
  EXPECT_EQ(bus, std::vector<std::string>{"ReportSetAnswersAndWait " + Session().MyProfile()->id()});
  EXPECT_TRUE(Waiting());
  // Longer than the 30 s limit of a question, so a timer left running at the wait point would have
  // ended a round by now.
  host->RunFor(40);
  EXPECT_EQ(Session().roundIndex(), 2) << "no time-out at a wait point";
  EXPECT_EQ(Sent(GameStateKey::ContinueGameAfterWait), 0);

  // The report is handled inside this call: the host's signal to go on is already sent at the next
  // line, with no frame run in between.
  PeerSays(GameStateKey::ReportSetAnswersAndWait);
  EXPECT_EQ(Sent(GameStateKey::ContinueGameAfterWait), 1);
  EXPECT_EQ(bus.back(), "ContinueGameAfterWait " + Session().MyProfile()->id());
  // The pause is checked from both sides: still at index 2 after 2 s, at index 3 two frames later.
  // A shorter or a longer pause would fail one of the two checks.
  host->RunFor(2);
  EXPECT_EQ(Session().roundIndex(), 2);
  host->Frames(2);
  EXPECT_EQ(Session().roundIndex(), 3) << "2 s and two frames after the signal";
  EXPECT_FALSE(Session().waitingForOthers);
  // The mark must be cleared on going on; left set, the guest would count as waiting at the next
  // wait point before it had reported there.
  EXPECT_FALSE(Session().RemotePlayers()[0]->waiting);
  Settle();
  EXPECT_FALSE(Waiting());
  // A repeated report does not move the next wait point on.
  PeerSays(GameStateKey::ReportSetAnswersAndWait);
  // Sent counts since the start of the race, so a total still at 1 means the repeated report
  // brought no second signal while the host is playing the fourth question.
  EXPECT_EQ(Sent(GameStateKey::ContinueGameAfterWait), 1);
}

TEST_F(RaceOnTheScene, AGuestThatWaitsFirstIsMarkedAndTheHostGoesOnOnceItWaitsItself) {
  Pair(true);
  Answer(true);
  Answer(true);
  PeerSays(GameStateKey::ReportSetAnswersAndWait);
  EXPECT_TRUE(Session().RemotePlayers()[0]->waiting);
  // More than the 2 s pause, so a move onwards wrongly started by the guest's early report would
  // show as a changed index.
  host->RunFor(3);
  EXPECT_EQ(Session().roundIndex(), 2);
  EXPECT_FALSE(Session().Paused()) << "the third question still runs";
  EXPECT_EQ(Sent(GameStateKey::ContinueGameAfterWait), 0);
  // A wrong answer leads to the wait point just as a right one does; only having finished the
  // round counts.
  host->Click(AnswerPath(false));
  host->RunFor(1.1);
  EXPECT_EQ(Sent(GameStateKey::ContinueGameAfterWait), 1) << "both wait: the host decides at once";
  host->RunFor(2.2);
  EXPECT_EQ(Session().roundIndex(), 3);
}

TEST_F(RaceOnTheScene, AGuestGoesOnOnlyOnTheHostsSignalAndOnlyOnceAWaitPoint) {
  Pair(false);
  Answer(true);
  Answer(true);
  // A signal while the guest still plays is dropped: it would skip a question.
  PeerSays(GameStateKey::ContinueGameAfterWait);
  // Had the early signal been accepted, its 2 s pause would have ended within these 3 s and taken
  // the guest off the third question.
  host->RunFor(3);
  EXPECT_EQ(Session().roundIndex(), 2);
  EXPECT_FALSE(Session().Paused());
  Answer(true);
  host->RunFor(1);
  EXPECT_EQ(Sent(GameStateKey::ReportSetAnswersAndWait), 1);
  // Both sides now wait, the very state in which a host sends its signal; the guest must stay
  // silent and stay where it is.
  PeerSays(GameStateKey::ReportSetAnswersAndWait);
  host->RunFor(5);
  EXPECT_EQ(Sent(GameStateKey::ContinueGameAfterWait), 0) << "only the host decides";
  EXPECT_EQ(Session().roundIndex(), 2);

  PeerSays(GameStateKey::ContinueGameAfterWait);
  PeerSays(GameStateKey::ContinueGameAfterWait);
  host->RunFor(2.2);
  EXPECT_EQ(Session().roundIndex(), 3);
  // If the second signal had started a pause of its own, it would have run out here and moved the
  // index from 3 to 4.
  host->RunFor(3);
  EXPECT_EQ(Session().roundIndex(), 3) << "one signal, one question on";
}

TEST_F(RaceOnTheScene, WithoutAutoPlayTheContinueControlGoesOnAtOnceOnceEveryoneWaits) {
  Session().autoContinueAfterWait = false;
  Pair(true);
  Answer(true);
  Answer(true);
  Answer(true);
  host->RunFor(1);
  // Called too early, while the guest is still playing. The call must neither go on now nor be
  // remembered: the index is still 2 even 5 s after the guest has reported.
  Session().ContinueAfterWait();
  host->RunFor(1);
  EXPECT_EQ(Session().roundIndex(), 2) << "the guest does not wait yet";
  PeerSays(GameStateKey::ReportSetAnswersAndWait);
  EXPECT_EQ(Sent(GameStateKey::ContinueGameAfterWait), 1) << "the guest still hears the signal";
  host->RunFor(5);
  EXPECT_EQ(Session().roundIndex(), 2);
  // The same call with everyone waiting takes effect within two frames, without the 2 s pause of
  // automatic play.
  Session().ContinueAfterWait();
  host->Frames(2);
  EXPECT_EQ(Session().roundIndex(), 3) << "no pause";
}

TEST_F(RaceOnTheScene, APeerThatDropsEndsTheGameAsDisconnectedWithNothingPendingAndItIsSaved) {
  Pair(true);
  int overs = 0;
  Session().OnGameOver += [&] { overs++; };
  host->Click(AnswerPath(true));
  host->RunFor(0.5);  // the round-over pause runs
  // The room's list shrinks before the event is raised, so code handling the event already finds
  // the host alone in the room.
  room->participants.pop_back();
  Race().OnPeersDisconnected({kGuestId});
  EXPECT_EQ(overs, 1);
  EXPECT_EQ(Game().GameOverResult, GameOverType::DISCONNECTED);
  EXPECT_EQ(Race().State(), State::Aborted);
  // Long enough for the interrupted round-over pause to have run out, which would reveal a
  // leftover step: a second game over or a new question.
  host->RunFor(3);
  EXPECT_EQ(overs, 1);
  EXPECT_EQ(Session().roundIndex(), 0) << "the pause did not start the next question";
  EXPECT_EQ(room->leaves, 1) << "the room is left";
  EXPECT_EQ(GameOverTitle(), std::optional<std::string>("Соперник покинул игру"));
  auto data = Saved();
  ASSERT_TRUE(data);
  auto& saved = *data->games.at(0);
  EXPECT_EQ(saved.Result, GameOverType::DISCONNECTED);
  EXPECT_TRUE(saved.IsMultiplayer);
  // Only the first round was answered, yet the save keeps all six, including those never played.
  EXPECT_EQ(saved.rounds.size(), 6u);
}

TEST_F(RaceOnTheScene, TheLastWaitEndsTheRaceCompleteAndTheRoomStays) {
  Pair(false);
  // Two passes of three questions make up the whole race of six. The first pass ends at the wait
  // point in the middle, the second at the last one, where the host's signal ends the race instead
  // of bringing another question.
  for (int wait = 0; wait < 2; ++wait) {
    for (int i = 0; i < 3; ++i) Answer(i != 1);
    host->RunFor(1);
    PeerSays(GameStateKey::ReportSetAnswersAndWait);
    PeerSays(GameStateKey::ContinueGameAfterWait);
    host->RunFor(2.5);
  }
  ASSERT_TRUE(Session().IsGameEnd());
  EXPECT_EQ(Game().GameOverResult, GameOverType::COMPLETE);
  EXPECT_EQ(Race().State(), State::Finished);
  // The middle answer of each pass is wrong, so six moves show that wrong answers are sent as well
  // as right ones.
  EXPECT_EQ(SentMoves().size(), 6u);
  EXPECT_EQ(Sent(GameStateKey::ReportSetAnswersAndWait), 2);
  EXPECT_EQ(room->leaves, 0) << "a peer a moment behind still ends together";
  Settle();
  EXPECT_TRUE(GameOverShown());
  EXPECT_TRUE(host->IsShown(std::string(names::kGameOver) + "/Panel/Winners/Place 2/Name"));
}

TEST_F(RaceOnTheScene, LeavingTheScreenMidRaceEndsItAndTheRoom) {
  Pair(true);
  Answer(true);
  // Back is pressed twice, with a frame after each change of the key so that the second press is
  // seen as a new one; the outcome is checked only after both.
  host->PressBack();
  host->Frame();
  host->ReleaseBack();
  host->Frame();
  host->PressBack();
  host->Frame();
  host->ReleaseBack();
  Settle();
  EXPECT_EQ(ActiveName(), names::kMainPage);
  ASSERT_TRUE(Session().IsGameEnd());
  // The one who leaves gets FAIL, whereas a player whose peer drops gets DISCONNECTED.
  EXPECT_EQ(Game().GameOverResult, GameOverType::FAIL);
  EXPECT_EQ(room->leaves, 1);
  EXPECT_EQ(Race().State(), State::Aborted);
}

TEST_F(RaceOnTheScene, ABackendThatFailsBringsBackTheMainPageWithAToastAndCancelLeavesTheRoom) {
  backend.Respond(std::string(vornix::QuizServer::kAddGameSession), {500, ""});
  // Pair cannot be used here, since it asserts that the race reaches Playing, so the side is set
  // by hand.
  room->self = room->participants[0];
  Click(names::kRaceButton);
  EXPECT_TRUE(host->IsShown(names::kFindGameText));
  EXPECT_EQ(host->ShownText(names::kFindGameText), std::optional<std::string>("Finding game..."));
  Race().OnRoomConnected(true);
  // The reply comes over a real local HTTP connection, so simulated time alone would not bring it;
  // PumpUntil sleeps a millisecond between frames to let it arrive.
  ASSERT_TRUE(PumpUntil([&] { return room->leaves > 0; }));
  Settle();
  EXPECT_EQ(room->leaves, 1);
  EXPECT_TRUE(Toasted("Не удалось начать игру: сервер не отвечает. Попробуйте ещё раз"));
  EXPECT_FALSE(host->Find(names::kFindGame)->ActiveSelf());
  EXPECT_EQ(ActiveName(), names::kMainPage);
  EXPECT_FALSE(Session().IsGameStart());

  // A new search, cancelled: the frame goes and the room is left.
  Click(names::kRaceButton);
  Race().OnPeersConnected({kHostId, kGuestId});
  EXPECT_EQ(host->ShownText(names::kFindGameText), std::optional<std::string>("Peers: " + kHostId + ", " + kGuestId));
  Click(names::kFindGameCancel);
  // The count runs on from the failed search: one leave there and one for this cancel make two.
  EXPECT_EQ(room->leaves, 2);
  EXPECT_EQ(Race().State(), State::Aborted);
  EXPECT_FALSE(host->Find(names::kFindGame)->ActiveSelf());
}

TEST_F(RaceOnTheScene, AGameAloneListsTheLocalPlayerOnly) {
  StartCustom("География", 2, 3, 20, 3);
  auto me = Session().MyProfile();
  auto profiles = Session().PlayerProfiles();
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0]->id(), me->id());
  ASSERT_EQ(Session().Players().size(), 1u);
  EXPECT_EQ(Session().Players()[0]->moves.size(), 3u);
}

TEST_F(RaceOnTheScene, ABotGameWaitsAfterTheThirdRoundAndTheLocalPlayerDecidesOnTheBus) {
  StartCustom("География", 2, 0, 30, 6);
  Session().isPlayWithBots = true;
  std::vector<std::shared_ptr<host::IUserProfile>> bots = {
      Session().MyProfile(),
      std::make_shared<host::UserProfile>("Бот 1", "bot-1", false, host::UserState::Online),
      std::make_shared<host::UserProfile>("Бот 2", "bot-2", false, host::UserState::Online)};
  // The list includes the local player at place 0, which is left out of the remote players: three
  // profiles give two, and "Бот 1" gets number 1 from its place in the list.
  Session().AssignRemotePlayers(bots, true);
  ASSERT_EQ(Session().RemotePlayers().size(), 2u);
  EXPECT_EQ(Session().RemotePlayers()[0]->number, 1);
  std::vector<std::string> bus;
  Session().OnBotBus += [&](GameStateKey key, int, std::string) { bus.push_back(vornix::multiplayer::ToString(key)); };
  std::vector<int> moved;
  Session().OnRemotePlayerMove += [&](int player, std::string, MessageGameMove) { moved.push_back(player); };
  // The sender's id is turned into its number: "bot-2" stands at place 2, so the handler hears 2,
  // while its move is stored under index 1 of the remote players.
  Session().RemotePlayerMove("bot-2", MessageGameMove{1, true, 2, 900, host::TimeSpan::FromSeconds(3)});
  EXPECT_EQ(moved, std::vector<int>{2});
  EXPECT_EQ(Session().RemotePlayers()[1]->moves.size(), 1u);

  Answer(true);
  Answer(true);
  EXPECT_TRUE(bus.empty());
  Answer(true);
  host->RunFor(1.1);
  EXPECT_EQ(bus, std::vector<std::string>{"ReportSetAnswersAndWait"});
  Session().ReceiveStateSignal(GameStateKey::ReportSetAnswersAndWait, 0, "bot-1");
  // An id that belongs to nobody in the game must not count as the second bot; if it did, the game
  // would go on while "bot-2" is still playing.
  Session().ReceiveStateSignal(GameStateKey::ReportSetAnswersAndWait, 0, "stranger");
  EXPECT_EQ(bus.size(), 1u) << "one bot still plays";
  Session().ReceiveStateSignal(GameStateKey::ReportSetAnswersAndWait, 0, "bot-2");
  EXPECT_EQ(bus.back(), "ContinueGameAfterWait");
  host->RunFor(2.2);
  EXPECT_EQ(Session().roundIndex(), 3);
  EXPECT_TRUE(SentMoves().empty()) << "nothing reaches the room in a bot game";
}
