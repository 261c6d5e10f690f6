// The race and bot-game side of the game screen: preparing a race from the backend's session,
// the remote players and their moves, the local player's reports, and the wait points.
#include <algorithm>
#include <map>

#include "core/quiz/qs_screen_quiz_game_v1.h"
#include "host/base/log.h"

namespace vornix::quiz {

using game::EGameOverType;
using multiplayer::EMessageGameState;
using multiplayer::MessageGameMove;
using server_responses::GameSessionWithQuestions;

namespace {

// Every race: six questions of text answers, no hearts, half a minute each.
constexpr int kRaceQuestions = 6;
constexpr int kRaceSeconds = 30;
constexpr int kRaceVariant = 2;
// The wait point's pacing: the last answer stays in view, then a short pause after reporting.
constexpr double kWaitReportSeconds = 1;
constexpr double kAfterWaitReportSeconds = 0.4;

}  // namespace

// Callers can loop over the result without a test: while remotePlayers is unset they get one
// shared empty vector. Otherwise the reference points into remotePlayers, which
// MP_AssignRemotePlayers replaces when it clears, so do not hold it across that call.
const std::vector<std::shared_ptr<RemotePlayer>>& QS_Screen_QuizGame_v1::RemotePlayers() const {
  static const std::vector<std::shared_ptr<RemotePlayer>> none;
  return remotePlayers ? *remotePlayers : none;
}

void QS_Screen_QuizGame_v1::StartMultiplayerGame() {
  if (auto* frame = frame_findGame.get()) frame->FrameShowAni();
  if (raceManager) raceManager->CreateQuickGame();
}

void QS_Screen_QuizGame_v1::CancelFindGame() {
  if (auto* frame = frame_findGame.get()) frame->FrameHideAni();
  if (raceManager) raceManager->CleanUp();
}

// Host and client prepare the race in the same way, both from the session they are given; a null
// session leaves the screen as it was.
void QS_Screen_QuizGame_v1::MP_Init_forHost(std::shared_ptr<const GameSessionWithQuestions> session, int myplayer_id) {
  if (session) MP_Init(*session, myplayer_id);
}

void QS_Screen_QuizGame_v1::MP_Init_forClient(std::shared_ptr<const GameSessionWithQuestions> session, int myplayer_id) {
  if (session) MP_Init(*session, myplayer_id);
}

// Builds the local game from the session: the questions in play order, the fixed race options, the
// other racers, and GameInit last, because it takes the options and questions filled in before it.
// IsMultiplayer must be set before the racers are assigned, since MP_AssignRemotePlayers looks up
// the local racer only in a multiplayer game.
void QS_Screen_QuizGame_v1::MP_Init(const GameSessionWithQuestions& session, int myplayer_id) {
  IsMultiplayer = true;
  IsPlayWithBots = false;
  m_MyPlayerId = myplayer_id;
  if (!questionsPack) {
    host::Log::Error("QS_Screen_QuizGame_v1 > MP_Init: the services are missing");
    return;
  }
  CreateGame();

  // Keyed by id so that the play order can be looked up; when an id is carried twice, emplace
  // keeps the first. With questions 7, 3, 9 and questions_ids 3, 9, 7 the game gets 3, 9, 7.
  std::map<std::int32_t, std::shared_ptr<Question>> converted;
  for (auto& q : session.questions)
    if (q) converted.emplace(q->id, q->Convert());
  m_questions.clear();
  // The order of questions_ids is the order of play on every device.
  for (std::int32_t id : session.questions_ids) {
    auto found = converted.find(id);
    if (found == converted.end() || !found->second) {
      host::Log::Error("QS_Screen_QuizGame_v1 > MP_Init: the session lists question " + std::to_string(id) +
                       " without sending it; it is left out");
      continue;
    }
    m_questions.push_back(found->second);
  }
  option_difficult = 0;
  option_variant = kRaceVariant;
  option_taxonomy = std::make_shared<TaxonomyItem>();
  option_taxonomy->qcount = kRaceQuestions;
  option_taxonomy->hearts = 0;
  option_taxonomy->time = kRaceSeconds;
  MP_AssignRemotePlayers(session.participants, true);
  auto me = m_MyUserProfile();
  OnMultiplayerGameAssign(m_MyPlayerId, me ? me->id() : std::string(), session.participants);

  game->GameInit(option_taxonomy, m_questions);
  OnInitGame(game);
}

// Resolves each name to a profile and keeps the order, since the overload below numbers players by
// position. Dropping an unknown name here would shift the number of everyone after it.
void QS_Screen_QuizGame_v1::MP_AssignRemotePlayers(const std::vector<std::string>& participantsOfRaceManager, bool clear) {
  std::vector<std::shared_ptr<host::IUserProfile>> profiles;
  for (auto& name : participantsOfRaceManager) {
    auto profile = raceManager ? raceManager->GetParticipantProfile(name) : nullptr;
    if (!profile) {
      // A name the room does not know still gets its place, under that name.
      host::Log::Warning("QS_Screen_QuizGame_v1 > no racer named '" + name + "' in the room");
      profile = std::make_shared<host::UserProfile>(name, name, false, host::UserState::Online);
    }
    profiles.push_back(std::move(profile));
  }
  MP_AssignRemotePlayers(profiles, clear);
}

void QS_Screen_QuizGame_v1::MP_AssignRemotePlayers(const std::vector<std::shared_ptr<host::IUserProfile>>& participants,
                                                   bool clear) {
  // Without clear the participants are added to those already listed.
  if (clear || !remotePlayers) remotePlayers.emplace();
  auto me = m_MyUserProfile();
  std::string myId = me ? me->id() : std::string();
  // In a race the local participant's player is the local player too.
  std::string myRacerId;
  if (IsMultiplayer && raceManager)
    if (auto self = raceManager->GetSelf(); self && self->Player()) myRacerId = self->Player()->id();
  for (std::size_t i = 0; i < participants.size(); i++) {
    auto& profile = participants[i];
    if (!profile) continue;
    std::string id = profile->id();
    // An empty local id is not compared, so a missing local profile cannot drop a racer whose id
    // is empty as well.
    if ((!myId.empty() && id == myId) || (!myRacerId.empty() && id == myRacerId)) continue;
    // The number is the place in the full participants list, skipped entries counted. For A, the
    // local player and B, A gets 0 and B gets 2; counting only those kept would give B the local
    // player's place, 1.
    remotePlayers->push_back(std::make_shared<RemotePlayer>(static_cast<int>(i), id, profile));
  }
}

void QS_Screen_QuizGame_v1::MP_ReadyAndStart() {
  host::Log::Warning("MP Ready and start");
  ShowAni();
  StartGame();
}

// OnRemotePlayerMove runs before the move is stored, so the player's moves do not hold it yet at
// that point. For a playerId that is not listed the call is still made, but the move is stored
// nowhere.
void QS_Screen_QuizGame_v1::MP_RemotePlayerMove(int playerId, const std::string& senderId, const MessageGameMove& move) {
  OnRemotePlayerMove(playerId, senderId, move);
  for (auto& p : RemotePlayers())
    if (p->Id == playerId) {
      p->moves.push_back(move);
      return;
    }
}

// Looks up the player's number and hands on to the overload above. A participant id that is not
// listed ends here, without OnRemotePlayerMove.
void QS_Screen_QuizGame_v1::MP_RemotePlayerMove(const std::string& participantId, const MessageGameMove& move) {
  for (auto& p : RemotePlayers())
    if (p->ParticipantId == participantId) {
      MP_RemotePlayerMove(p->Id, participantId, move);
      return;
    }
}

// Compares the sender with the listed players first, and only when none matches asks the room for
// the sender's participant and compares that one's player id. Null means the sender is not a
// listed remote player.
std::shared_ptr<RemotePlayer> QS_Screen_QuizGame_v1::RemotePlayerOfSender(const std::string& senderId) {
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

// Acts on the two wait point signals and ignores other keys. A report may arrive before the local
// player reaches the wait point: the player's flag keeps it, and the check in WaitOthersRoutine
// finds it later.
void QS_Screen_QuizGame_v1::MP_OnReciveStateMessage(EMessageGameState key, int, const std::string& senderId) {
  if (key == EMessageGameState::ContinueGameAfterWait) {
    // Only a player at a wait point goes on, once: a stray signal must not skip a question.
    if (!m_f_reportAnswersAndWait || continuing_) {
      host::Log::Warning("QS_Screen_QuizGame_v1 > a signal to continue from " + senderId + " while not waiting: dropped");
      return;
    }
    StartContinue();
  } else if (key == EMessageGameState::ReportSetAnswersAndWait) {
    auto player = RemotePlayerOfSender(senderId);
    if (!player) {
      host::Log::Warning("QS_Screen_QuizGame_v1 > a wait report from " + senderId + ", who is not playing: dropped");
      return;
    }
    player->f_reportAnswersAndWait = true;
    MP_checkAllSetAnswerAndWait();
  }
}

void QS_Screen_QuizGame_v1::MP_Game_OnGameOver(EGameOverType overType, const std::vector<std::string>&) {
  // Whatever was pending at a wait point or between rounds must not move the ended game on.
  StopRoutine(continueRoutine_);
  StopRoundRoutine();
  m_f_reportAnswersAndWait = false;
  continuing_ = false;
  // A game that has already ended is left alone, so GameOver is not called on it again.
  if (!game || game->IsGameEnd) return;
  GameOver(overType);
}

// Moves on by hand when AutoPlayAfterAllSetAnswer is off. In that case _ContinueGameAfterWait ends
// without a next round and leaves the wait flags set, which is why they can still be tested here.
// Step 2 then runs without its pause.
void QS_Screen_QuizGame_v1::PlayGame_CallContinueAfterWait() {
  if (AutoPlayAfterAllSetAnswer || !m_f_reportAnswersAndWait || !_MP_AllIsWait()) return;
  StopRoutine(continueRoutine_);
  continuing_ = true;
  continueRoutine_ = StartRoutine(_ContinueGameAfterWait_step2(false));
}

// True for the last round of each group, with index counted from 0. With m_roundsBetweenWait 3,
// rounds 2 and 5 are wait points; with 1, every round but the first is. The test for at least 1
// also keeps the remainder from dividing by zero.
bool QS_Screen_QuizGame_v1::_CheckIsAnswerQuiestionsPackForWait(int index) const {
  return index >= 1 && m_roundsBetweenWait >= 1 && (index + 1) % m_roundsBetweenWait == 0;
}

// Covers the remote players only; callers test the local flag themselves. With no remote players
// it is true, so a player left alone is not held at the wait point.
bool QS_Screen_QuizGame_v1::_MP_AllIsWait() const {
  const auto& players = RemotePlayers();
  return std::all_of(players.begin(), players.end(), [](const auto& p) { return p->f_reportAnswersAndWait; });
}

// A failed send is logged and goes no further, so the local round continues without it.
void QS_Screen_QuizGame_v1::MP_Report_PlayerGiveAnswer(int player_id, int question_id, bool isCorrectAnswer, int answerId,
                                                      int score, host::TimeSpan setAnswerTime) {
  if (!raceManager) return;
  try {
    raceManager->Report_PlayerGiveAnswer(player_id, question_id, isCorrectAnswer, answerId, score, setAnswerTime);
  } catch (const std::exception& e) {
    host::Log::Error(std::string("QS_Screen_QuizGame_v1 > the move was not sent: ") + e.what());
  }
}

// Sends the signal to the room in a race, and in either kind of game passes it to
// OnForBot_remoteMessage with the local player as sender. That second step also runs when sending
// failed.
void QS_Screen_QuizGame_v1::MP_Report_State(int player_id, EMessageGameState message, int value) {
  if (IsMultiplayer && raceManager) {
    try {
      raceManager->Report_State(player_id, message, value);
    } catch (const std::exception& e) {
      host::Log::Error(std::string("QS_Screen_QuizGame_v1 > the signal was not sent: ") + e.what());
    }
  }
  auto me = m_MyUserProfile();
  OnForBot_remoteMessage(message, value, me ? me->id() : std::string());
}

// The local flag must be set before the check, which gives up while it is false. The check is
// needed here as well as on incoming reports, because the local player may be the last to arrive.
host::Routine QS_Screen_QuizGame_v1::WaitOthersRoutine() {
  co_await host::WaitSeconds(kWaitReportSeconds);
  m_f_reportAnswersAndWait = true;
  OnMPWaitOthers2();
  MP_Report_State(m_MyPlayerId, EMessageGameState::ReportSetAnswersAndWait, 0);
  MP_checkAllSetAnswerAndWait();
  co_await host::WaitSeconds(kAfterWaitReportSeconds);
}

// One device decides for all: the host in a race, this one in a bot game. The other racers wait
// for the ContinueGameAfterWait signal.
bool QS_Screen_QuizGame_v1::DecidesContinue() const {
  return IsPlayWithBots || (IsMultiplayer && raceManager && raceManager->IamHost());
}

void QS_Screen_QuizGame_v1::MP_checkAllSetAnswerAndWait() {
  // One decision a wait point, however many reports come in.
  if (!DecidesContinue() || !m_f_reportAnswersAndWait || continuing_ || !_MP_AllIsWait()) return;
  MP_Report_State(m_MyPlayerId, EMessageGameState::ContinueGameAfterWait, 0);
  StartContinue();
}

// The flag is set here and not in the routine, which first waits a frame: another signal within
// that frame would otherwise pass the tests and restart the routine.
void QS_Screen_QuizGame_v1::StartContinue() {
  continuing_ = true;
  StopRoutine(continueRoutine_);
  continueRoutine_ = StartRoutine(_ContinueGameAfterWait());
}

host::Routine QS_Screen_QuizGame_v1::_ContinueGameAfterWait() {
  co_await host::NextFrame();
  if (AutoPlayAfterAllSetAnswer) co_await _ContinueGameAfterWait_step2(true);
}

// The flags are cleared before the pause, not after it, so a report that arrives during the pause
// counts for the next wait point instead of being wiped.
host::Routine QS_Screen_QuizGame_v1::_ContinueGameAfterWait_step2(bool wait) {
  m_f_reportAnswersAndWait = false;
  continuing_ = false;
  for (auto& p : RemotePlayers()) p->f_reportAnswersAndWait = false;
  if (wait) co_await host::WaitSeconds(WaitSecContinueToAutoplayAfterAllSetAnswer);
  OnMPWaitOthersSuccess2();
  Call_NextRound();
}

// Profiles in order of player number, the local player included. An entry is null where the
// profile is, so callers must allow for that.
std::vector<std::shared_ptr<host::IUserProfile>> QS_Screen_QuizGame_v1::AllPlayers() {
  std::vector<std::shared_ptr<host::IUserProfile>> profiles;
  if (!remotePlayers) {
    profiles.push_back(m_MyUserProfile());
    return profiles;
  }
  auto me = m_MyUserProfile();
  // A copy, so that adding the local player does not put them among the remote ones.
  std::vector<std::shared_ptr<RemotePlayer>> players = *remotePlayers;
  players.push_back(std::make_shared<RemotePlayer>(m_MyPlayerId, me ? me->id() : std::string(), me));
  std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
  for (auto& p : players) profiles.push_back(p->profile);
  return profiles;
}

// Like AllPlayers, but with moves. The local player's entry is built anew on each call from the
// game's rounds, while the remote entries are the shared objects themselves, so changing one
// changes the screen's state. On an exception the list is empty.
std::vector<std::shared_ptr<RemotePlayer>> QS_Screen_QuizGame_v1::AllPlayers2() {
  try {
    auto me = m_MyUserProfile();
    auto local = std::make_shared<RemotePlayer>(m_MyPlayerId, me ? me->id() : std::string(), me);
    if (game && calcScoreStrategy) {
      for (auto& round : game->rounds) {
        if (!round) continue;
        MessageGameMove move;
        // -1 stands for a round without a question, and below for one without an answer, which
        // also counts as not correct.
        move.question_id = round->question ? round->question->id : -1;
        move.isCorrectAnswer = round->questionAnswer && round->questionAnswer->isRightAnswer;
        move.answerId = round->questionAnswer ? round->questionAnswer->id : -1;
        move.score = calcScoreStrategy->GetScoreRecived(*this, *round);
        move.setAnswerTime = round->duration;
        local->moves.push_back(move);
      }
    }
    std::vector<std::shared_ptr<RemotePlayer>> players;
    if (remotePlayers) players = *remotePlayers;
    players.push_back(local);
    std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
    return players;
  } catch (const std::exception& e) {
    host::Log::Error(std::string("QS_Screen_QuizGame_v1 > AllPlayers2: ") + e.what());
    return {};
  }
}

}  // namespace vornix::quiz
