// SPDX-License-Identifier: MIT
#include "core/game/game_session.h"

#include <algorithm>
#include <map>

#include "core/game/random_question_selection.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"

namespace vornix::game {

using multiplayer::GameStateKey;
using multiplayer::MessageGameMove;
using server_responses::GameSessionWithQuestions;

namespace {

// The round-over pacing: the answer stays in view, the frame slides out, a short pause.
constexpr double kResultSeconds = 1;
constexpr double kAfterSlideSeconds = 0.4;
// Every race: six questions of text answers, no hearts, half a minute each.
constexpr int kRaceQuestions = 6;
constexpr int kRaceSeconds = 30;
constexpr InputKind kRaceInput = InputKind::Text;
// The wait point's pacing: the last answer stays in view, then a short pause after reporting.
constexpr double kWaitReportSeconds = 1;
constexpr double kAfterWaitReportSeconds = 0.4;

// The type alone selects the service; the name serves only the log line. A missing service comes
// back as null, which FindServices tests.
template <class T>
std::shared_ptr<T> Lookup(const char* name) {
  auto found = DependencyService::GetInstance<T>();
  if (!found) host::Log::Error(std::string("Game > DependencyService > ") + name + " not Found!");
  return found;
}

}  // namespace

// The first required service that is missing ends the search, so those after it are not looked up.
// Question selection has a fallback, and the race link may be absent: a session without it still
// plays alone or against bots.
void GameSession::FindServices() {
  if (!(taxonomyPack = Lookup<TaxonomyPack>("QTaxonomyPack"))) return;
  if (!(questionsPack = Lookup<QuestionPack>("QQuestionsPack"))) return;
  if (!(scoreStrategy = Lookup<ScoreStrategy>("ICalcScoreStrategy"))) return;
  questionSelection = DependencyService::GetInstance<QuestionSelection>();
  if (!questionSelection) {
    host::Log::Warning(
        "Game > DependencyService > IQuestionsSelectStrategy not Found! Will use (QuestionsSelectStrategyDefault)");
    questionSelection = std::make_shared<RandomQuestionSelection>();
  }
  if (!(levelOpenSystem = Lookup<LevelOpenSystem>("QLevelOpenSystem"))) return;
  race = DependencyService::GetInstance<RaceLink>();
  if (!race) host::Log::Info("Game > DependencyService > IQRaceManager not Found!");
}

// The list is a copy, so adding to it does not change the game, but the rounds in it are the
// game's own objects.
std::vector<std::shared_ptr<QuizGameRound>> GameSession::rounds() const {
  return game ? game->rounds : std::vector<std::shared_ptr<QuizGameRound>>{};
}

int GameSession::roundIndex() const { return game ? game->RoundIndex() : 0; }
bool GameSession::Paused() const { return !game || game->PAUSE(); }
void GameSession::Paused(bool value) {
  if (game) game->PAUSE(value);
}
host::TimeSpan GameSession::RoundDuration() const { return game ? game->RoundDuration() : host::TimeSpan(); }
void GameSession::RoundDuration(host::TimeSpan value) {
  if (game) game->RoundDuration(value);
}
bool GameSession::IsGameStart() const { return game && game->IsGameStart; }
// No game counts as ended, just as it counts as paused above. Callers can therefore test this
// alone before they act on a running game.
bool GameSession::IsGameEnd() const { return !game || game->IsGameEnd; }

// The game is ticked before the listeners run, so the bots, which count down on OnUpdate, act on
// the game as it stands after this frame's tick.
void GameSession::Update() {
  Component::Update();
  if (game) game->OnUpdateTick();
  OnUpdate();
}

// The Stopped step is raised even when no routine was running, so a listener must accept it at any
// time.
void GameSession::StopPacing() {
  StopRoutine(roundRoutine_);
  OnPacing(PacingStep::Stopped);
}

// Prepares a game for the local player alone; a race or bot game must set its flags afterwards.
// When a service or the category is missing, the flags are already reset but the previous game
// object stays.
void GameSession::InitGame() {
  isMultiplayer = false;
  isPlayWithBots = false;
  myPlayerNumber = 0;
  if (!questionsPack || !questionSelection || !category) {
    host::Log::Error("GameSession > InitGame: no category chosen or the services are missing");
    return;
  }
  CreateGame();
  questions = questionSelection->GetQuestions(*questionsPack, *category, ToNumber(inputKind), levelIndex, difficulty);
  game->GameInit(category, questions);
  // Raised last, when the game and its questions are in place for listeners to read. Bots
  // registered earlier stop on this event.
  OnInitGame(game);
}

// Shared by InitGame and InitRace: replaces the game and clears all waiting state, but leaves the
// questions and GameInit to the caller.
void GameSession::CreateGame() {
  // A step of the previous game must not move this one on.
  StopPacing();
  StopRoutine(continueRoutine_);
  continuing_ = false;
  waitingForOthers = false;
  game = std::make_shared<QuizGame>(questionsPack);
  // Dropping the old subscriptions keeps late events of the previous game from reaching this
  // session.
  gameSubscriptions_.clear();
  gameSubscriptions_.push_back(game->OnRoundStart.Listen([this](std::shared_ptr<Question> q, int i) { RoundStarted(std::move(q), i); }));
  gameSubscriptions_.push_back(game->OnRoundOver.Listen([this](AnswerResult r, std::shared_ptr<QuestionAnswer>) { RoundEnded(r); }));
  gameSubscriptions_.push_back(game->OnGameOver.Listen([this](GameOverType) { GameEnded(); }));
  // The session moves the rounds on itself, through its routines, so that the result pause and the
  // wait points can come in between.
  game->AutostartNextRound(false);
  // The game is ticked every frame from now on; the first tick, paused, adds no time.
  game->OnUpdateTick();
}

void GameSession::InitGame(std::shared_ptr<TaxonomyItem> taxonomy, int level) {
  levelIndex = level;
  category = std::move(taxonomy);
  InitGame();
}

void GameSession::StartGame() {
  waitingForOthers = false;
  if (!game) return;
  game->GameStart();
  if (!game->IsGameStart) return;  // refused: the game has no questions (logged)
  OnGameStart();
  AfterGameStart();
}

// Goes through InitGame, so questions are selected anew and a race or bot game restarts as a game
// for one player.
void GameSession::RestartGame() {
  if (!game) return;
  InitGame();
  StartGame();
}

// The next level may lie in another category. The category and level change only after both
// lookups succeed; otherwise the current game stays untouched.
void GameSession::NextLevel() {
  if (!levelOpenSystem || !taxonomyPack || !category) return;
  auto next = levelOpenSystem->NextLevel(*category, levelIndex, *taxonomyPack);
  if (!next) return;
  auto item = taxonomyPack->FindById(next->taxonomy_id);
  if (!item) return;
  category = item;
  levelIndex = next->index;
  InitGame();
  StartGame();
}

void GameSession::GameOver(GameOverType gameOverType) {
  if (game) game->GameOver(gameOverType);
}

// Stopping the pending routine first means that two quick calls, or a call during the result
// pause, still move the game on by one round only.
void GameSession::NextRound() {
  StopRoutine(roundRoutine_);
  roundRoutine_ = StartRoutine(NextRoundRoutine());
}

// An index out of range or an empty place leaves no category chosen, and InitGame then refuses to
// prepare a game.
void GameSession::SetCategoryByIndex(int index) {
  category = nullptr;
  if (taxonomyPack && index >= 0 && index < static_cast<int>(taxonomyPack->items.size()))
    category = taxonomyPack->items[static_cast<std::size_t>(index)];
  if (!category) host::Log::Error("Taxonomy NOT found");
}

// Returns null when there is no game or no score strategy. The input kind is stored as the save's
// variant.
std::shared_ptr<BrainoryGameSave> GameSession::GetGameSaveItem() const {
  if (!game || !scoreStrategy) return nullptr;
  auto save = game->GetGameSaveItem();
  int stars = scoreStrategy->StarsOf(*game);
  int score = scoreStrategy->ScoreOf(*game);
  return std::make_shared<BrainoryGameSave>(*save, score, levelIndex, stars, ToNumber(inputKind), isMultiplayer,
                                            isPlayWithBots);
}

std::shared_ptr<host::IUserProfile> GameSession::MyProfile() const { return localProfile ? localProfile() : nullptr; }

// The game gets the answer first, then the listeners hear of it, and in a race the move is
// reported last. The listeners are called even when there is no game.
void GameSession::Answer(std::shared_ptr<QuestionAnswer> answer) {
  if (game) game->PlayerGiveAnswer(answer);
  OnAnswer(answer);
  AfterAnswer();
  if (isMultiplayer && game && answer && scoreStrategy)
    if (auto round = game->CurrentRound(); round && round->questionAnswer == answer) {
      auto question = game->CurrentQuestion();
      ReportMove(myPlayerNumber, question ? question->id : -1, answer->isRightAnswer, answer->id, scoreStrategy->ScoreOf(*round),
                 round->duration);
    }
}

// Gives the answer to the game only: OnAnswer and AfterAnswer are not raised, and no move is
// reported to a race.
void GameSession::AnswerSpelled(std::shared_ptr<QuestionAnswer> answer) {
  if (game) game->PlayerGiveAnswer(std::move(answer));
}

void GameSession::Left() { OnLeft(); }

void GameSession::RoundStarted(std::shared_ptr<Question> question, int questionIndex) {
  OnRoundStart(std::move(question), questionIndex);
}

// Chooses what follows a round. With others in the game, a wait point starts the waiting and any
// other round the normal pause. A player alone moves on by himself only with
// autostartNextRoundAlone; otherwise nothing is scheduled and NextRound has to be called.
void GameSession::RoundEnded(AnswerResult answerResult) {
  bool alone = !isMultiplayer && !isPlayWithBots;
  if (!alone && game && IsWaitPoint(game->RoundIndex())) {
    StopRoutine(roundRoutine_);
    roundRoutine_ = StartRoutine(WaitOthersRoutine());
  } else if (!alone || autostartNextRoundAlone) {
    StopRoutine(roundRoutine_);
    roundRoutine_ = StartRoutine(RoundOverRoutine());
  }
  OnRoundOver(answerResult);
}

host::Routine GameSession::RoundOverRoutine() {
  co_await host::WaitSeconds(kResultSeconds);
  // A view that holds the pacing (an explanation being read, a question being reported) is waited for.
  if (pacingHeld_) co_await host::WaitUntil([this] { return !pacingHeld_; });
  OnPacing(PacingStep::AnswerLeaves);
  co_await host::WaitSeconds(kAfterSlideSeconds);
  // The next-round routine's steps, in this one: a stopped routine stops them too.
  co_await host::NextFrame();
  // Called directly because NextRound would first stop roundRoutine_, which is the routine running
  // here.
  NextRoundStep();
}

host::Routine GameSession::NextRoundRoutine() {
  co_await host::NextFrame();
  NextRoundStep();
}

void GameSession::NextRoundStep() {
  OnPacing(PacingStep::NextRoundComing);
  if (game) game->NextRound();
  OnPacing(PacingStep::NextRoundCame);
}

// Bots leave on AfterGameOver, so listeners of OnGameOver still find them in place.
void GameSession::GameEnded() {
  OnGameOver();
  AfterGameOver();
}

// The race and bot-game side: a race prepared from the backend's session, the remote players and
// their moves, the local player's reports, and the wait points.

const std::vector<std::shared_ptr<RemotePlayer>>& GameSession::RemotePlayers() const {
  // An empty list that outlives the call, so that a reference can be returned even when no remote
  // players were assigned.
  static const std::vector<std::shared_ptr<RemotePlayer>> none;
  return remotePlayers ? *remotePlayers : none;
}

void GameSession::FindRace() {
  if (race) race->CreateQuickGame();
}

void GameSession::LeaveRace() {
  if (race) race->CleanUp();
}

// Host and client prepare the race in the same way; the difference shows only at wait points,
// where DecidesContinue asks the race link who is host.
void GameSession::InitRaceAsHost(std::shared_ptr<const GameSessionWithQuestions> session, int number) {
  if (session) InitRace(*session, number);
}

void GameSession::InitRaceAsClient(std::shared_ptr<const GameSessionWithQuestions> session, int number) {
  if (session) InitRace(*session, number);
}

void GameSession::InitRace(const GameSessionWithQuestions& session, int number) {
  isMultiplayer = true;
  isPlayWithBots = false;
  myPlayerNumber = number;
  if (!questionsPack) {
    host::Log::Error("GameSession > InitRace: the services are missing");
    return;
  }
  CreateGame();

  // Questions are looked up by id because they may be sent in another order than they are played.
  // If an id is sent twice, the first one counts.
  std::map<std::int32_t, std::shared_ptr<Question>> converted;
  for (auto& q : session.questions)
    if (q) converted.emplace(q->id, q->Convert());
  questions.clear();
  // The order of questions_ids is the order of play on every device.
  for (std::int32_t id : session.questions_ids) {
    auto found = converted.find(id);
    if (found == converted.end() || !found->second) {
      host::Log::Error("GameSession > InitRace: the session lists question " + std::to_string(id) +
                       " without sending it; it is left out");
      continue;
    }
    questions.push_back(found->second);
  }
  difficulty = 0;
  inputKind = kRaceInput;
  // A new item rather than one from the pack, so the race's fixed rules do not alter a category
  // used by other games.
  category = std::make_shared<TaxonomyItem>();
  category->qcount = kRaceQuestions;
  category->hearts = 0;
  category->time = kRaceSeconds;
  // The remote players must be known before OnRaceAssigned and OnInitGame, whose listeners may ask
  // for them.
  AssignRemotePlayers(session.participants, true);
  auto me = MyProfile();
  OnRaceAssigned(myPlayerNumber, me ? me->id() : std::string(), session.participants);

  game->GameInit(category, questions);
  OnInitGame(game);
}

// Turns names into profiles without dropping any, because a player's number is the position in
// this list. Without a race link each name gets a plain profile of its own.
void GameSession::AssignRemotePlayers(const std::vector<std::string>& participantsOfRace, bool clear) {
  std::vector<std::shared_ptr<host::IUserProfile>> profiles;
  for (auto& name : participantsOfRace) {
    auto profile = race ? race->GetParticipantProfile(name) : nullptr;
    if (!profile) {
      // A name the room does not know still gets its place, under that name.
      host::Log::Warning("GameSession > no racer named '" + name + "' in the room");
      profile = std::make_shared<host::UserProfile>(name, name, false, host::UserState::Online);
    }
    profiles.push_back(std::move(profile));
  }
  AssignRemotePlayers(profiles, clear);
}

void GameSession::AssignRemotePlayers(const std::vector<std::shared_ptr<host::IUserProfile>>& participants, bool clear) {
  if (clear || !remotePlayers) remotePlayers.emplace();
  auto me = MyProfile();
  std::string myId = me ? me->id() : std::string();
  // In a race the local participant's player is the local player too.
  std::string myRacerId = isMultiplayer && race ? race->MyPlayerId() : std::string();
  for (std::size_t i = 0; i < participants.size(); i++) {
    auto& profile = participants[i];
    if (!profile) continue;
    std::string id = profile->id();
    if ((!myId.empty() && id == myId) || (!myRacerId.empty() && id == myRacerId)) continue;
    // The number is the position among all participants, skipped ones included: with the local
    // player second of three, the others get 0 and 2, and 1 stays free for the local player.
    remotePlayers->push_back(std::make_shared<RemotePlayer>(static_cast<int>(i), id, profile));
  }
}

void GameSession::ReadyAndStart() {
  host::Log::Warning("MP Ready and start");
  OnRaceStart();
  StartGame();
}

void GameSession::RemotePlayerMove(int playerNumber, const std::string& senderId, const MessageGameMove& move) {
  // Raised before the move is stored, so a listener that reads the player's moves does not find
  // this one yet.
  OnRemotePlayerMove(playerNumber, senderId, move);
  for (auto& p : RemotePlayers())
    if (p->number == playerNumber) {
      p->moves.push_back(move);
      return;
    }
}

// The way in for bots, whose participant id is their profile id. An id that matches no player is
// ignored, and no event is raised.
void GameSession::RemotePlayerMove(const std::string& participantId, const MessageGameMove& move) {
  for (auto& p : RemotePlayers())
    if (p->participantId == participantId) {
      RemotePlayerMove(p->number, participantId, move);
      return;
    }
}

std::shared_ptr<RemotePlayer> GameSession::RemotePlayerOfSender(const std::string& senderId) const {
  for (auto& p : RemotePlayers())
    if ((p->profile && p->profile->id() == senderId) || p->participantId == senderId) return p;
  // A room may name its participants apart from their players (Play Games does).
  if (race)
    if (std::string playerId = race->PlayerIdOf(senderId); !playerId.empty())
      for (auto& p : RemotePlayers())
        if (p->profile && p->profile->id() == playerId) return p;
  return nullptr;
}

void GameSession::ReceiveStateSignal(GameStateKey key, int, const std::string& senderId) {
  if (key == GameStateKey::ContinueGameAfterWait) {
    // Only a player at a wait point goes on, once: a stray signal must not skip a question.
    if (!waitingForOthers || continuing_) {
      host::Log::Warning("GameSession > a signal to continue from " + senderId + " while not waiting: dropped");
      return;
    }
    StartContinue();
  } else if (key == GameStateKey::ReportSetAnswersAndWait) {
    auto player = RemotePlayerOfSender(senderId);
    if (!player) {
      host::Log::Warning("GameSession > a wait report from " + senderId + ", who is not playing: dropped");
      return;
    }
    // The report may come before the local player has reached the wait point. The flag keeps it,
    // and WaitOthersRoutine checks again once the local player waits too.
    player->waiting = true;
    CheckAllWait();
  }
}

void GameSession::EndRace(GameOverType overType, const std::vector<std::string>&) {
  // Whatever was pending at a wait point or between rounds must not move the ended game on.
  StopRoutine(continueRoutine_);
  StopPacing();
  waitingForOthers = false;
  continuing_ = false;
  // An ended game keeps the result it has; only a running one is ended with the given type.
  if (!game || game->IsGameEnd) return;
  GameOver(overType);
}

// The manual way on, for when autoContinueAfterWait is off. It does nothing until the local player
// and all the others wait, and it skips the pause that the automatic way takes.
void GameSession::ContinueAfterWait() {
  if (autoContinueAfterWait || !waitingForOthers || !AllOthersWait()) return;
  StopRoutine(continueRoutine_);
  continuing_ = true;
  continueRoutine_ = StartRoutine(ContinueAfterWaitRoutine(false));
}

// The index counts from 0. With 3 rounds between waits, the rounds at 2, 5 and 8 are wait points;
// with 1, every round but the first is. Zero or less turns waiting off.
bool GameSession::IsWaitPoint(int index) const {
  return index >= 1 && roundsBetweenWaits >= 1 && (index + 1) % roundsBetweenWaits == 0;
}

// True for an empty list as well, so a game whose remote players are all gone does not wait for
// anyone.
bool GameSession::AllOthersWait() const {
  const auto& players = RemotePlayers();
  return std::all_of(players.begin(), players.end(), [](const auto& p) { return p->waiting; });
}

void GameSession::ReportMove(int playerNumber, int questionId, bool isCorrectAnswer, int answerId, int score,
                             host::TimeSpan setAnswerTime) {
  if (!race) return;
  // A failed send is logged and goes no further, so the local round carries on.
  try {
    race->ReportMove(playerNumber, questionId, isCorrectAnswer, answerId, score, setAnswerTime);
  } catch (const std::exception& e) {
    host::Log::Error(std::string("GameSession > the move was not sent: ") + e.what());
  }
}

void GameSession::ReportState(int playerNumber, GameStateKey message, int value) {
  if (isMultiplayer && race) {
    try {
      race->ReportState(playerNumber, message, value);
    } catch (const std::exception& e) {
      host::Log::Error(std::string("GameSession > the signal was not sent: ") + e.what());
    }
  }
  auto me = MyProfile();
  // Raised in every kind of game, also after a failed send. This is how the signal to continue
  // reaches the bots.
  OnBotBus(message, value, me ? me->id() : std::string());
}

host::Routine GameSession::WaitOthersRoutine() {
  co_await host::WaitSeconds(kWaitReportSeconds);
  // Set only after the pause, so until then a signal to continue is dropped and CheckAllWait
  // decides nothing.
  waitingForOthers = true;
  OnWaitForOthers();
  ReportState(myPlayerNumber, GameStateKey::ReportSetAnswersAndWait, 0);
  CheckAllWait();
  co_await host::WaitSeconds(kAfterWaitReportSeconds);
}

// One side decides for all: the local session in a bot game, the host in a race. A client waits
// for the host's signal.
bool GameSession::DecidesContinue() const { return isPlayWithBots || (isMultiplayer && race && race->IamHost()); }

// Runs both when the local player begins to wait and when another player's report arrives, so
// whichever comes last sets off the decision.
void GameSession::CheckAllWait() {
  // One decision a wait point, however many reports come in.
  if (!DecidesContinue() || !waitingForOthers || continuing_ || !AllOthersWait()) return;
  // Sent before the local game moves on, so that bots have their new moves when the next round's
  // start arms them.
  ReportState(myPlayerNumber, GameStateKey::ContinueGameAfterWait, 0);
  StartContinue();
}

void GameSession::StartContinue() {
  // Set before the routine runs, so reports and signals that arrive until then do not start a
  // second one.
  continuing_ = true;
  StopRoutine(continueRoutine_);
  continueRoutine_ = StartRoutine(ContinueNextFrame());
}

host::Routine GameSession::ContinueNextFrame() {
  co_await host::NextFrame();
  // With automatic continuing off this ends without effect, and continuing_ stays set until
  // ContinueAfterWait is called.
  if (autoContinueAfterWait) co_await ContinueAfterWaitRoutine(true);
}

host::Routine GameSession::ContinueAfterWaitRoutine(bool wait) {
  // The waiting state is cleared before the pause, so a report that arrives during the pause
  // already counts for the next wait point.
  waitingForOthers = false;
  continuing_ = false;
  for (auto& p : RemotePlayers()) p->waiting = false;
  if (wait) co_await host::WaitSeconds(continueAfterWaitSeconds);
  OnWaitOver();
  // This routine is held in continueRoutine_, so NextRound, which stops only roundRoutine_, does
  // not stop its own caller.
  NextRound();
}

// Lists the profiles in order of player number. Without assigned remote players it holds just the
// local profile, which may be null.
std::vector<std::shared_ptr<host::IUserProfile>> GameSession::PlayerProfiles() const {
  std::vector<std::shared_ptr<host::IUserProfile>> profiles;
  if (!remotePlayers) {
    profiles.push_back(MyProfile());
    return profiles;
  }
  auto me = MyProfile();
  // The local player is added to a copy, so the session's own list goes on holding only the
  // others.
  std::vector<std::shared_ptr<RemotePlayer>> players = *remotePlayers;
  players.push_back(std::make_shared<RemotePlayer>(myPlayerNumber, me ? me->id() : std::string(), me));
  // In a bot game InitGame gives the local player number 0, which the first bot has too. The
  // stable sort keeps the bot first, as the local player was added last.
  std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) { return a->number < b->number; });
  for (auto& p : players) profiles.push_back(p->profile);
  return profiles;
}

// Returns all players with their moves. The others' moves were stored as they arrived; the local
// player's are worked out from the game's rounds on each call. On an exception the list is empty.
std::vector<std::shared_ptr<RemotePlayer>> GameSession::Players() const {
  try {
    auto me = MyProfile();
    auto local = std::make_shared<RemotePlayer>(myPlayerNumber, me ? me->id() : std::string(), me);
    if (game && scoreStrategy) {
      for (auto& round : game->rounds) {
        if (!round) continue;
        MessageGameMove move;
        move.question_id = round->question ? round->question->id : -1;
        // A round without an answer counts as wrong and carries the answer id -1, in the same form
        // as a bot's move.
        move.isCorrectAnswer = round->questionAnswer && round->questionAnswer->isRightAnswer;
        move.answerId = round->questionAnswer ? round->questionAnswer->id : -1;
        move.score = scoreStrategy->ScoreOf(*round);
        move.setAnswerTime = round->duration;
        local->moves.push_back(move);
      }
    }
    std::vector<std::shared_ptr<RemotePlayer>> players;
    if (remotePlayers) players = *remotePlayers;
    players.push_back(local);
    std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) { return a->number < b->number; });
    return players;
  } catch (const std::exception& e) {
    host::Log::Error(std::string("GameSession > Players: ") + e.what());
    return {};
  }
}

}  // namespace vornix::game
