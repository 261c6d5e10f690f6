// SPDX-License-Identifier: MIT
#pragma once
// The rules of a game in progress, apart from any view: it chooses the questions and builds a
// QuizGame over them, takes the player's answers, paces the rounds with short pauses, keeps the
// other players of a race or a bot game with their moves, reports the local player's answers and
// waits to the race, holds every player at the wait points, and supplies the finished game's
// record. It raises events at every step and knows no screen: a screen follows them and hands it
// the player's input; the race manager and the bots are players of it.
//
// It is a component so that its timed steps run on the game's scene object: they stop when that
// object is deactivated, and the game's clock only runs while it is active.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/content/question_pack.h"
#include "core/content/taxonomy_pack.h"
#include "core/game/answer_result.h"
#include "core/game/brainory_game_save.h"
#include "core/game/game_over_type.h"
#include "core/game/input_kind.h"
#include "core/game/level_open_system.h"
#include "core/game/question_selection.h"
#include "core/game/quiz_game.h"
#include "core/game/race_game.h"
#include "core/game/race_link.h"
#include "core/game/remote_player.h"
#include "core/game/score_strategy.h"
#include "host/scene/game_object.h"
#include "host/scene/routine.h"
#include "host/scene/social.h"

namespace vornix::game {

// The pacing between two rounds, step by step, for a view to follow.
enum class PacingStep {
  AnswerLeaves,     // the answered question goes (its frame slides out)
  NextRoundComing,  // the next round, or the end, comes now
  NextRoundCame,    // the next question is in place (its frame slides in; also after the end)
  Stopped,          // a new game, or a race ended: what was pending will not come
};

class GameSession : public host::Component, public RaceGame {
 public:
  // Raised at the end of every game set-up with the new game.
  host::Event<std::shared_ptr<QuizGame>> OnInitGame;
  // After the first round has started.
  host::Event<> OnGameStart;
  host::Event<> OnGameOver;
  host::Event<std::shared_ptr<Question>, int> OnRoundStart;
  host::Event<AnswerResult> OnRoundOver;
  // The local player chose an answer button (not for a spelled word).
  host::Event<std::shared_ptr<QuestionAnswer>> OnAnswer;
  // Every frame, after the game's tick.
  host::Event<> OnUpdate;
  host::Event<PacingStep> OnPacing;
  // A race starts now: its screen is to show.
  host::Event<> OnRaceStart;
  // A remote player answered: its number, its sender id, the move.
  host::Event<int, std::string, multiplayer::MessageGameMove> OnRemotePlayerMove;
  // A race was assigned: the local number, the local profile's id, the session's participants.
  host::Event<int, std::string, std::vector<std::string>> OnRaceAssigned;
  // The bot message bus: every state signal of the local player.
  host::Event<multiplayer::GameStateKey, int, std::string> OnBotBus;
  // The local player waits at a wait point; everyone waited and play goes on.
  host::Event<> OnWaitForOthers;
  host::Event<> OnWaitOver;
  // Raised right after the events of the same name, for what follows them (the saving, the
  // result, the bots' end).
  host::Event<> AfterGameStart;
  host::Event<> AfterGameOver;
  host::Event<> AfterAnswer;
  // The game's view was left: a game left this way is over for the bots.
  host::Event<> OnLeft;

  // The current game; empty until the first InitGame.
  std::shared_ptr<QuizGame> game;
  // The options of the next game: category (with its question count, hearts and time), difficulty,
  // input and level.
  std::shared_ptr<TaxonomyItem> category;
  int difficulty = 0;
  InputKind inputKind = InputKind::Pictures;
  int levelIndex = 0;
  std::vector<std::shared_ptr<Question>> questions;
  // A game alone goes on to the next round by itself.
  bool autostartNextRoundAlone = true;
  int myPlayerNumber = 0;
  bool isMultiplayer = false;
  bool isPlayWithBots = false;
  // A wait point follows every this many rounds.
  int roundsBetweenWaits = 3;
  // Once everyone waits, play goes on by itself after this pause.
  bool autoContinueAfterWait = true;
  float continueAfterWaitSeconds = 2;
  bool waitingForOthers = false;
  // The other players of this race or bot game; absent until one is assigned.
  std::optional<std::vector<std::shared_ptr<RemotePlayer>>> remotePlayers;

  std::shared_ptr<QuestionPack> questionsPack;
  std::shared_ptr<TaxonomyPack> taxonomyPack;
  std::shared_ptr<ScoreStrategy> scoreStrategy;
  std::shared_ptr<QuestionSelection> questionSelection;
  std::shared_ptr<LevelOpenSystem> levelOpenSystem;
  std::shared_ptr<RaceLink> race;
  // The local player's profile, as the game's manager knows it.
  std::function<std::shared_ptr<host::IUserProfile>()> localProfile;

  // The services from the registry, in order; each missing one is logged and ends the lookup
  // (a missing question selection takes the random one; a missing race is only noted).
  void FindServices();

  const std::vector<std::shared_ptr<Question>>& Questions() const { return questions; }
  std::vector<std::shared_ptr<QuizGameRound>> rounds() const;
  int roundIndex() const;
  // No game counts as paused and ended.
  bool Paused() const;
  void Paused(bool value);
  host::TimeSpan RoundDuration() const;
  void RoundDuration(host::TimeSpan value);
  bool IsGameStart() const;
  bool IsGameEnd() const;

  // A new game alone from the options; the previous one's pending steps are dropped.
  void InitGame();
  void InitGame(std::shared_ptr<TaxonomyItem> taxonomy, int levelIndex);
  void StartGame();
  // The same options again, when there was a game.
  void RestartGame();
  // The level after this one, when the level-open system knows one.
  void NextLevel();
  void GameOver(GameOverType gameOverType);
  // For buttons.
  void GameOverComplete() { GameOver(GameOverType::COMPLETE); }
  void GameOverFail() { GameOver(GameOverType::FAIL); }
  // The next round now (for a "next" control when play does not go on by itself).
  void NextRound();
  void SetDifficulty(int difficult) { difficulty = difficult; }
  void SetInputKind(InputKind kind) { inputKind = kind; }
  void SetCategory(std::shared_ptr<TaxonomyItem> taxonomyItem) { category = std::move(taxonomyItem); }
  void SetLevelIndex(int level) { levelIndex = level; }
  // The taxonomy pack's category at that place; none (logged) outside the list.
  void SetCategoryByIndex(int index);

  // The player's input: an answer button, a word spelled right (not reported to the others), and
  // whether the view holds the pacing (an explanation waiting for its "Дальше").
  void Answer(std::shared_ptr<QuestionAnswer> answer);
  void AnswerSpelled(std::shared_ptr<QuestionAnswer> answer);
  void HoldPacing(bool held) { pacingHeld_ = held; }
  // The view the game was played on was left.
  void Left();

  // What a finished game's result is read from (virtual, so that a result can be made up).
  // The finished game's record: the engine's save with score, stars, level, input and mode.
  virtual std::shared_ptr<BrainoryGameSave> GetGameSaveItem() const;
  // Every player in number order, the local one included: as profiles, and as records with
  // their moves (the local player's made from the game's rounds).
  std::vector<std::shared_ptr<host::IUserProfile>> PlayerProfiles() const;
  virtual std::vector<std::shared_ptr<RemotePlayer>> Players() const;
  virtual std::shared_ptr<host::IUserProfile> MyProfile() const;
  // The other players (empty when none were assigned).
  const std::vector<std::shared_ptr<RemotePlayer>>& RemotePlayers() const;

  // A race: a quick game of the race manager, and leaving its room.
  void FindRace();
  void LeaveRace();
  void SetIsMultiplayer(bool multiplayer) override { isMultiplayer = multiplayer; }
  void InitRaceAsHost(std::shared_ptr<const server_responses::GameSessionWithQuestions> session,
                      int myPlayerNumber) override;
  void InitRaceAsClient(std::shared_ptr<const server_responses::GameSessionWithQuestions> session,
                        int myPlayerNumber) override;
  // Each name becomes the race's profile of that racer.
  void AssignRemotePlayers(const std::vector<std::string>& participantsOfRace, bool clear);
  // Every entry but the local player's own becomes a remote player numbered by its place.
  void AssignRemotePlayers(const std::vector<std::shared_ptr<host::IUserProfile>>& participants, bool clear);
  void ReadyAndStart() override;
  void RemotePlayerMove(int playerNumber, const std::string& senderId, const multiplayer::MessageGameMove& move) override;
  // The bots' form: the remote player by its participant id.
  void RemotePlayerMove(const std::string& participantId, const multiplayer::MessageGameMove& move);
  // Waits and continues at the wait points; other keys do nothing.
  void ReceiveStateSignal(multiplayer::GameStateKey key, int value, const std::string& senderId) override;
  // A race abandoned by the others ends the game with this result.
  void EndRace(GameOverType overType, const std::vector<std::string>& peers) override;
  host::Event<>& GameOverEvent() override { return OnGameOver; }
  // For a "continue" control when play does not go on by itself: only once everyone waits.
  void ContinueAfterWait();
  // The round with this index ends at a wait point.
  bool IsWaitPoint(int roundIndex) const;
  // Every remote player waits.
  bool AllOthersWait() const;

  // A round-over or next-round step is under way.
  bool RoundRoutineRunning() const { return roundRoutine_.IsRunning(); }

  // The game's clock: one tick a frame.
  void Update() override;

 private:
  void RoundStarted(std::shared_ptr<Question> question, int questionIndex);
  void RoundEnded(AnswerResult answerResult);
  void GameEnded();

  host::Routine RoundOverRoutine();
  host::Routine NextRoundRoutine();
  // A fresh game object whose rounds this session paces.
  void CreateGame();
  void InitRace(const server_responses::GameSessionWithQuestions& session, int myPlayerNumber);
  void ReportMove(int playerNumber, int questionId, bool isCorrectAnswer, int answerId, int score,
                  host::TimeSpan setAnswerTime);
  void ReportState(int playerNumber, multiplayer::GameStateKey message, int value);
  host::Routine WaitOthersRoutine();
  void CheckAllWait();
  // Host or bot game: everyone waits, so everyone goes on.
  bool DecidesContinue() const;
  void StartContinue();
  host::Routine ContinueNextFrame();
  host::Routine ContinueAfterWaitRoutine(bool wait);
  // The remote player that sent a signal: by its profile's or participant's id, or through the
  // room's participant of that id.
  std::shared_ptr<RemotePlayer> RemotePlayerOfSender(const std::string& senderId) const;
  // The next round (or the game's end).
  void NextRoundStep();
  void StopPacing();

  host::RoutineHandle roundRoutine_;
  // The continuation after a wait point, and whether this wait point has one already.
  host::RoutineHandle continueRoutine_;
  bool continuing_ = false;
  bool pacingHeld_ = false;
  // The current game's events; a new game's replace them.
  std::vector<host::Subscription> gameSubscriptions_;
};

}  // namespace vornix::game
