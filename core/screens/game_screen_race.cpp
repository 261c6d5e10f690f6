// The race and bot-game side of the game screen: preparing a race from the backend's session,
// the remote players and their moves, the local player's reports, and the wait points.
#include <algorithm>
#include <map>

#include "core/screens/game_screen.h"
#include "host/base/log.h"

namespace vornix::screens {

using game::GameOverType;
using multiplayer::GameStateKey;
using multiplayer::MessageGameMove;
using server_responses::GameSessionWithQuestions;

namespace {

// Every race: six questions of text answers, no hearts, half a minute each.
constexpr int kRaceQuestions = 6;
constexpr int kRaceSeconds = 30;
constexpr game::InputKind kRaceInput = game::InputKind::Text;
// The wait point's pacing: the last answer stays in view, then a short pause after reporting.
constexpr double kWaitReportSeconds = 1;
constexpr double kAfterWaitReportSeconds = 0.4;

}  // namespace

// Gives an empty list while no players have been assigned, so loops need no check. The reference
// points into remotePlayers, so it must not be kept across a call that assigns the players anew.
const std::vector<std::shared_ptr<RemotePlayer>>& GameScreen::RemotePlayers() const {
  static const std::vector<std::shared_ptr<RemotePlayer>> none;
  return remotePlayers ? *remotePlayers : none;
}

void GameScreen::FindRace() {
  if (auto* frame = findGame.get()) frame->FrameShowAni();
  if (raceManager) raceManager->CreateQuickGame();
}

void GameScreen::CancelFindGame() {
  if (auto* frame = findGame.get()) frame->FrameHideAni();
  if (raceManager) raceManager->CleanUp();
}

// Host and client prepare the race identically. Their roles part only at the wait points, where
// DecidesContinue asks the race manager who is the host.
void GameScreen::InitRaceAsHost(std::shared_ptr<const GameSessionWithQuestions> session, int myplayer_id) {
  if (session) InitRace(*session, myplayer_id);
}

void GameScreen::InitRaceAsClient(std::shared_ptr<const GameSessionWithQuestions> session, int myplayer_id) {
  if (session) InitRace(*session, myplayer_id);
}

// Builds the game from the backend's session: the questions in play order, a category made for the
// race, and the remote players. It does not start the game; ReadyAndStart does that.
void GameScreen::InitRace(const GameSessionWithQuestions& session, int myplayer_id) {
  // Set before the players are assigned, because AssignRemotePlayers reads it to leave out the
  // local racer.
  IsMultiplayer = true;
  isPlayWithBots = false;
  myPlayerNumber = myplayer_id;
  if (!questionsPack) {
    host::Log::Error("GameScreen > InitRace: the services are missing");
    return;
  }
  CreateGame();

  // Indexed by id so the play order can be looked up below. Of two questions with the same id the
  // first is kept, and one that converts to null is treated below as not sent.
  std::map<std::int32_t, std::shared_ptr<Question>> converted;
  for (auto& q : session.questions)
    if (q) converted.emplace(q->id, q->Convert());
  questions.clear();
  // The order of questions_ids is the order of play on every device.
  for (std::int32_t id : session.questions_ids) {
    // If questions 3, 7 and 9 arrive and the order is 9, 7, 5, the race plays 9 then 7, and 5 is
    // logged and skipped.
    auto found = converted.find(id);
    if (found == converted.end() || !found->second) {
      host::Log::Error("GameScreen > InitRace: the session lists question " + std::to_string(id) +
                       " without sending it; it is left out");
      continue;
    }
    questions.push_back(found->second);
  }
  difficulty = 0;
  inputKind = kRaceInput;
  // The race does not use a category from the content; this one only carries the question count,
  // hearts and time to GameInit.
  category = std::make_shared<TaxonomyItem>();
  category->qcount = kRaceQuestions;
  category->hearts = 0;
  category->time = kRaceSeconds;
  AssignRemotePlayers(session.participants, true);
  auto me = MyProfile();
  // Raised before GameInit, so listeners know who holds which number before the game is announced.
  OnRaceAssigned(myPlayerNumber, me ? me->id() : std::string(), session.participants);

  // The game is filled before OnInitGame hands it out, so listeners find its questions in place.
  game->GameInit(category, questions);
  OnInitGame(game);
}

// Turns room names into profiles, one for each name and in the same order, because the position in
// the list becomes the player's number.
void GameScreen::AssignRemotePlayers(const std::vector<std::string>& participantsOfRaceManager, bool clear) {
  std::vector<std::shared_ptr<host::IUserProfile>> profiles;
  for (auto& name : participantsOfRaceManager) {
    auto profile = raceManager ? raceManager->GetParticipantProfile(name) : nullptr;
    if (!profile) {
      // A name the room does not know still gets its place, under that name.
      host::Log::Warning("GameScreen > no racer named '" + name + "' in the room");
      profile = std::make_shared<host::UserProfile>(name, name, false, host::UserState::Online);
    }
    profiles.push_back(std::move(profile));
  }
  AssignRemotePlayers(profiles, clear);
}

void GameScreen::AssignRemotePlayers(const std::vector<std::shared_ptr<host::IUserProfile>>& participants,
                                                   bool clear) {
  // With clear the former players are dropped; without it the new ones are added to them.
  if (clear || !remotePlayers) remotePlayers.emplace();
  auto me = MyProfile();
  std::string myId = me ? me->id() : std::string();
  // In a race the local participant's player is the local player too.
  std::string myRacerId;
  // The room may know the local player under another id than the profile does, so both ids are
  // collected for the comparison below.
  if (IsMultiplayer && raceManager)
    if (auto self = raceManager->GetSelf(); self && self->Player()) myRacerId = self->Player()->id();
  for (std::size_t i = 0; i < participants.size(); i++) {
    auto& profile = participants[i];
    if (!profile) continue;
    std::string id = profile->id();
    // Empty ids are left out of the comparison; otherwise, with no local profile, a participant
    // whose id is empty would be taken for the local player.
    if ((!myId.empty() && id == myId) || (!myRacerId.empty() && id == myRacerId)) continue;
    // The number is the place in the full list, so leaving out the local player makes a gap: for
    // A, me, B the remote numbers are 0 and 2.
    remotePlayers->push_back(std::make_shared<RemotePlayer>(static_cast<int>(i), id, profile));
  }
}

void GameScreen::ReadyAndStart() {
  host::Log::Warning("MP Ready and start");
  ShowAni();
  StartGame();
}

void GameScreen::RemotePlayerMove(int playerId, const std::string& senderId, const MessageGameMove& move) {
  // Listeners hear of the move before it is stored, and even when no player has that number.
  OnRemotePlayerMove(playerId, senderId, move);
  for (auto& p : RemotePlayers())
    if (p->Id == playerId) {
      p->moves.push_back(move);
      return;
    }
}

// Finds the player's number by participant id and passes the move to the overload above. A move
// from an unknown participant is dropped without a log.
void GameScreen::RemotePlayerMove(const std::string& participantId, const MessageGameMove& move) {
  for (auto& p : RemotePlayers())
    if (p->ParticipantId == participantId) {
      RemotePlayerMove(p->Id, participantId, move);
      return;
    }
}

std::shared_ptr<RemotePlayer> GameScreen::RemotePlayerOfSender(const std::string& senderId) {
  // The ids the players already carry are tried first; the room is asked only when none of them
  // matches.
  for (auto& p : RemotePlayers())
    if ((p->profile && p->profile->id() == senderId) || p->ParticipantId == senderId) return p;
  // A room may name its participants apart from their players (Play Games does).
  if (raceManager)
    if (auto participant = raceManager->GetParticipant(senderId); participant && participant->Player()) {
      std::string playerId = participant->Player()->id();
      for (auto& p : RemotePlayers())
        if (p->profile && p->profile->id() == playerId) return p;
    }
  return nullptr;
}

void GameScreen::ReceiveStateSignal(GameStateKey key, int, const std::string& senderId) {
  if (key == GameStateKey::ContinueGameAfterWait) {
    // Only a player at a wait point goes on, once: a stray signal must not skip a question.
    if (!waitingForOthers || continuing_) {
      host::Log::Warning("GameScreen > a signal to continue from " + senderId + " while not waiting: dropped");
      return;
    }
    StartContinue();
  } else if (key == GameStateKey::ReportSetAnswersAndWait) {
    auto player = RemotePlayerOfSender(senderId);
    if (!player) {
      host::Log::Warning("GameScreen > a wait report from " + senderId + ", who is not playing: dropped");
      return;
    }
    // Recorded even if the local player has not reached the wait point. CheckAllWait then does
    // nothing yet, and WaitOthersRoutine calls it again on arrival.
    player->waiting = true;
    CheckAllWait();
  }
}

void GameScreen::EndRace(GameOverType overType, const std::vector<std::string>&) {
  // Whatever was pending at a wait point or between rounds must not move the ended game on.
  StopRoutine(continueRoutine_);
  StopRoundRoutine();
  waitingForOthers = false;
  continuing_ = false;
  // The wait state above is cleared in any case, but a game that has already ended is not ended a
  // second time.
  if (!game || game->IsGameEnd) return;
  GameOver(overType);
}

// The manual way on, for when autoContinueAfterWait is off. It works only while this player is
// waiting and all others have reported.
void GameScreen::ContinueAfterWait() {
  if (autoContinueAfterWait || !waitingForOthers || !AllOthersWait()) return;
  StopRoutine(continueRoutine_);
  // Set before the routine starts, so a continue signal that comes in meanwhile is dropped; the
  // routine clears it again.
  continuing_ = true;
  continueRoutine_ = StartRoutine(ContinueAfterWaitRoutine(false));
}

bool GameScreen::IsWaitPoint(int index) const {
  // With roundsBetweenWaits at 3 the wait points are indexes 2, 5 and 8; at 1 it is each index
  // from 1 on, never the first round. A value below 1 turns waiting off and also keeps the modulo
  // from dividing by zero.
  return index >= 1 && roundsBetweenWaits >= 1 && (index + 1) % roundsBetweenWaits == 0;
}

bool GameScreen::AllOthersWait() const {
  const auto& players = RemotePlayers();
  // True for an empty list: with no remote players there is nobody to wait for.
  return std::all_of(players.begin(), players.end(), [](const auto& p) { return p->waiting; });
}

void GameScreen::ReportMove(int player_id, int question_id, bool isCorrectAnswer, int answerId,
                                                      int score, host::TimeSpan setAnswerTime) {
  // Outside a race there may be no race manager, and then nothing is sent. A send that throws is
  // logged below and goes no further, so the local game plays on.
  if (!raceManager) return;
  try {
    raceManager->ReportMove(player_id, question_id, isCorrectAnswer, answerId, score, setAnswerTime);
  } catch (const std::exception& e) {
    host::Log::Error(std::string("GameScreen > the move was not sent: ") + e.what());
  }
}

void GameScreen::ReportState(int player_id, GameStateKey message, int value) {
  if (IsMultiplayer && raceManager) {
    try {
      raceManager->ReportState(player_id, message, value);
    } catch (const std::exception& e) {
      host::Log::Error(std::string("GameScreen > the signal was not sent: ") + e.what());
    }
  }
  auto me = MyProfile();
  // The bus gets the signal in every kind of game, even when the network send failed; only the
  // send depends on a race.
  OnBotBus(message, value, me ? me->id() : std::string());
}

host::Routine GameScreen::WaitOthersRoutine() {
  co_await host::WaitSeconds(kWaitReportSeconds);
  // Set before the report goes out: a quick answer telling this device to continue would otherwise
  // be dropped as a stray signal, and CheckAllWait below would refuse to decide.
  waitingForOthers = true;
  OnWaitForOthers();
  ReportState(myPlayerNumber, GameStateKey::ReportSetAnswersAndWait, 0);
  // Covers the case where the local player arrives last: the others' reports are already in, and
  // no further one would trigger the check.
  CheckAllWait();
  co_await host::WaitSeconds(kAfterWaitReportSeconds);
}

bool GameScreen::DecidesContinue() const {
  // One device decides for everybody: the local one in a bot game, the host in a race. A race
  // client waits for the host's signal.
  return isPlayWithBots || (IsMultiplayer && raceManager && raceManager->IamHost());
}

void GameScreen::CheckAllWait() {
  // One decision a wait point, however many reports come in.
  if (!DecidesContinue() || !waitingForOthers || continuing_ || !AllOthersWait()) return;
  // The others are told before this device goes on itself, so their continuation does not wait for
  // its pause.
  ReportState(myPlayerNumber, GameStateKey::ContinueGameAfterWait, 0);
  StartContinue();
}

void GameScreen::StartContinue() {
  // Set at once although the routine waits a frame, so further reports or signals in that gap
  // cannot start a second continuation.
  continuing_ = true;
  StopRoutine(continueRoutine_);
  continueRoutine_ = StartRoutine(ContinueNextFrame());
}

host::Routine GameScreen::ContinueNextFrame() {
  co_await host::NextFrame();
  // With autoContinueAfterWait off it stops here with both wait flags still set, and the game
  // stays at the wait point until ContinueAfterWait is called.
  if (autoContinueAfterWait) co_await ContinueAfterWaitRoutine(true);
}

host::Routine GameScreen::ContinueAfterWaitRoutine(bool wait) {
  // All wait state is cleared before the pause, not after it. A repeated continue signal during
  // the pause is then dropped, and a report for the next wait point that comes in early is not
  // wiped out.
  waitingForOthers = false;
  continuing_ = false;
  for (auto& p : RemotePlayers()) p->waiting = false;
  if (wait) co_await host::WaitSeconds(continueAfterWaitSeconds);
  // Listeners learn that the wait is over before the next round begins.
  OnWaitOver();
  NextRound();
}

std::vector<std::shared_ptr<host::IUserProfile>> GameScreen::PlayerProfiles() {
  std::vector<std::shared_ptr<host::IUserProfile>> profiles;
  if (!remotePlayers) {
    // With no remote players assigned the list holds just the local profile, which may be null.
    profiles.push_back(MyProfile());
    return profiles;
  }
  auto me = MyProfile();
  // A copy, so adding the local player does not change remotePlayers itself.
  std::vector<std::shared_ptr<RemotePlayer>> players = *remotePlayers;
  players.push_back(std::make_shared<RemotePlayer>(myPlayerNumber, me ? me->id() : std::string(), me));
  // Sorting by number puts the local player back in the gap left for it: remote numbers 0 and 2
  // with local number 1 give 0, 1, 2.
  std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
  for (auto& p : players) profiles.push_back(p->profile);
  return profiles;
}

// Remote players keep the moves they were sent, while the local player's are rebuilt from the
// game's rounds at each call, so they always match the rounds so far.
std::vector<std::shared_ptr<RemotePlayer>> GameScreen::Players() {
  try {
    auto me = MyProfile();
    auto local = std::make_shared<RemotePlayer>(myPlayerNumber, me ? me->id() : std::string(), me);
    if (game && scoreStrategy) {
      for (auto& round : game->rounds) {
        if (!round) continue;
        MessageGameMove move;
        // A round without a question or an answer gets -1 for that id, and a missing answer counts
        // as not right.
        move.question_id = round->question ? round->question->id : -1;
        move.isCorrectAnswer = round->questionAnswer && round->questionAnswer->isRightAnswer;
        move.answerId = round->questionAnswer ? round->questionAnswer->id : -1;
        move.score = scoreStrategy->ScoreOf(*this, *round);
        move.setAnswerTime = round->duration;
        local->moves.push_back(move);
      }
    }
    std::vector<std::shared_ptr<RemotePlayer>> players;
    // Copies the list but not the players: callers share the remote entries with this screen,
    // while the local entry is new at each call.
    if (remotePlayers) players = *remotePlayers;
    players.push_back(local);
    std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
    return players;
  } catch (const std::exception& e) {
    // A failure gives an empty list instead of reaching the caller, so callers must cope with
    // having no players at all.
    host::Log::Error(std::string("GameScreen > Players: ") + e.what());
    return {};
  }
}

}  // namespace vornix::screens
