#pragma once
// The screen on which a quiz game is played, and its controller: it builds a QuizGame over the
// questions the selection strategy chooses, hands each round's question to the answer input,
// turns the player's input into answers, paces the rounds with short pauses and slides of the
// answer frame, drives the timer ring, and raises the events the header, the save script and
// the game-over frame follow. After a game it supplies the record to be saved.
//
// The same class plays races and bot games: the race manager prepares a race from the backend's
// session and starts it, the other players' moves and signals come in through the MP_
// operations, the local player's answers and waits go out to the race manager and on the bot
// message bus, and every third round all players wait for each other before going on.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/content/image_pack.h"
#include "core/content/question_pack.h"
#include "core/content/taxonomy_pack.h"
#include "core/game/game_over_type.h"
#include "core/game/input_kind.h"
#include "core/game/answer_result.h"
#include "core/game/score_strategy.h"
#include "core/game/playable_game.h"
#include "core/game/question_selection.h"
#include "core/game/level_open_system.h"
#include "core/game/quiz_game.h"
#include "core/multiplayer/race_game_screen.h"
#include "core/multiplayer/race_manager.h"
#include "core/screens/explanation_card.h"
#include "core/screens/game_screen_view.h"
#include "core/screens/find_game_modal.h"
#include "core/screens/answer_input.h"
#include "core/screens/timer_ring.h"
#include "core/ui/game_manager_ref.h"
#include "core/ui/sound_player.h"
#include "core/ui/screen.h"
#include "host/scene/audio.h"

namespace vornix::screens {

class GameScreen : public Screen,
                              public GameScreenView,
                              public game::IQuizGamePlayable,
                              public multiplayer::RaceGameScreen {
 public:
  // The scene's name for this screen object.
  static constexpr const char* kObjectName = "Screen_Game";

  host::Ref<TimerRing> timer;
  // Shown while a race looks for an opponent; its cancel leaves the search.
  host::Ref<FindGameModal> findGame;
  std::shared_ptr<host::AudioClip> rightSound;
  std::shared_ptr<host::AudioClip> wrongSound;
  // Part of the configuration; this class does not play them.
  std::shared_ptr<host::AudioClip> gameCompleteSound;
  std::shared_ptr<host::AudioClip> gameFailSound;

  // OnInitGame comes from GameScreenView.
  host::Event<> OnGameStart;
  host::Event<> OnGameOver;
  host::Event<> OnRoundStart;
  host::Event<game::AnswerResult> OnRoundOver;
  host::Event<std::shared_ptr<QuestionAnswer>> OnPlayerGiveAnswer;
  host::Event<> OnUpdate;
  // A remote player answered: its number, its sender id, the move.
  host::Event<int, std::string, multiplayer::MessageGameMove> OnRemotePlayerMove;
  // A race was assigned: the local number, the local profile's id, the session's participants.
  host::Event<int, std::string, std::vector<std::string>> OnRaceAssigned;
  // The bot message bus: every state signal of the local player, and the bots' own.
  host::Event<multiplayer::GameStateKey, int, std::string> OnBotBus;
  // The lists the scene binds, raised right after the code events of the same name.
  host::Event<> AfterGameOver;
  host::Event<> AfterGameStart;
  host::Event<> OnWaitForOthers;
  host::Event<> OnWaitOver;
  host::Event<> AfterAnswer;

  std::shared_ptr<game::QuizGame> game;
  host::Ref<AnswerInput> answerInput;
  std::shared_ptr<TaxonomyItem> category;
  int difficulty = 0;
  game::InputKind inputKind = game::InputKind::Pictures;
  int levelIndex = 0;
  GameManagerRef manager;
  std::shared_ptr<QuestionPack> questionsPack;
  std::shared_ptr<ImagePack> imgPack;
  std::shared_ptr<TaxonomyPack> taxonomyPack;
  std::shared_ptr<game::ScoreStrategy> scoreStrategy;
  std::shared_ptr<game::QuestionSelection> questionSelection;
  std::shared_ptr<game::LevelOpenSystem> levelOpenSystem;
  std::vector<std::shared_ptr<Question>> questions;
  bool autostartNextRoundAlone = true;
  bool showRightAnswerAfterMistake = false;
  int myPlayerNumber = 0;
  bool IsMultiplayer = false;
  bool isPlayWithBots = false;
  int roundsBetweenWaits = 3;
  bool autoContinueAfterWait = true;
  float continueAfterWaitSeconds = 2;
  bool waitingForOthers = false;
  // The other players of this race or bot game; absent until one is assigned.
  std::optional<std::vector<std::shared_ptr<RemotePlayer>>> remotePlayers;
  std::shared_ptr<multiplayer::RaceManager> raceManager;

  // The explanation card after a round, and its switch (on by default). Off, the rounds are
  // paced as they always were and no card shows.
  host::Ref<ExplanationCard> explanationCard;
  bool showExplanation = true;
  void SetShowExplanation(bool on) { showExplanation = on; }

  // The sound player on the same object.
  SoundPlayer* audioControl() const;

  std::shared_ptr<game::QuizGame> gameSession() const { return game; }
  const std::vector<std::shared_ptr<Question>>& Questions() const { return questions; }
  std::string guid() const override;
  const game::QuizGame* CurrentQuizGame() const override { return game.get(); }
  std::vector<std::shared_ptr<game::QuizGameRound>> rounds() const;
  int roundIndex() const;
  bool isPause() const { return PAUSE(); }
  bool PAUSE() const;
  void PAUSE(bool value);
  host::TimeSpan RoundDuration() const;
  void RoundDuration(host::TimeSpan value);
  bool IsGameStart() const;
  bool IsGameEnd() const;

  void InitGame();
  void InitGame(std::shared_ptr<TaxonomyItem> taxonomy, int levelIndex);
  void StartGame();
  void RestartGame() override;
  void NextLevel() override;
  void GameOver(game::GameOverType gameOverType);
  void GameOverComplete() { GameOver(game::GameOverType::COMPLETE); }
  void GameOverFail() { GameOver(game::GameOverType::FAIL); }
  void NextRound();
  void SetDifficulty(int difficult) { difficulty = difficult; }
  void SetInputKind(game::InputKind kind) { inputKind = kind; }
  void SetCategory(std::shared_ptr<TaxonomyItem> taxonomyItem) { category = std::move(taxonomyItem); }
  void SetLevelIndex(int levelIndex) { this->levelIndex = levelIndex; }
  void SetCategoryByIndex(int index);
  void QuickStartForDevelopers();

  std::shared_ptr<game::BrainoryGameSave> GetGameSaveItem() override;
  // Every player in number order, the local one included: as profiles, and as records with
  // their moves (the local player's made from the game's rounds).
  std::vector<std::shared_ptr<host::IUserProfile>> PlayerProfiles();
  std::vector<std::shared_ptr<RemotePlayer>> Players() override;
  std::shared_ptr<host::IUserProfile> MyProfile() override;
  // The other players (empty when none were assigned).
  const std::vector<std::shared_ptr<RemotePlayer>>& RemotePlayers() const;

  // A race: the find-game frame, then a quick game of the race manager.
  void FindRace();
  // The find-game frame goes and the race manager leaves the room.
  void CancelFindGame();
  void SetIsMultiplayer(bool isMultiplayer) override { IsMultiplayer = isMultiplayer; }
  void InitRaceAsHost(std::shared_ptr<const server_responses::GameSessionWithQuestions> session, int myplayer_id) override;
  void InitRaceAsClient(std::shared_ptr<const server_responses::GameSessionWithQuestions> session,
                         int myplayer_id) override;
  // Each name becomes the race manager's profile of that racer.
  void AssignRemotePlayers(const std::vector<std::string>& participantsOfRaceManager, bool clear);
  // Every entry but the local player's own becomes a remote player numbered by its place.
  void AssignRemotePlayers(const std::vector<std::shared_ptr<host::IUserProfile>>& participants, bool clear);
  void ReadyAndStart() override;
  void RemotePlayerMove(int playerId, const std::string& senderId, const multiplayer::MessageGameMove& move) override;
  // The bots' form: the remote player by its participant id.
  void RemotePlayerMove(const std::string& participantId, const multiplayer::MessageGameMove& move);
  // Waits and continues at the wait points; other keys do nothing.
  void ReceiveStateSignal(multiplayer::GameStateKey key, int value, const std::string& senderId) override;
  // A race abandoned by the others ends the game with this result.
  void EndRace(game::GameOverType overType, const std::vector<std::string>& peers) override;
  host::Event<>& RaceGameOverEvent() override { return OnGameOver; }
  // For a "continue" control when play does not go on by itself: only once everyone waits.
  void ContinueAfterWait();
  // The round with this index ends at a wait point.
  bool IsWaitPoint(int roundIndex) const;
  // Every remote player waits.
  bool AllOthersWait() const;

  // A round-over or next-round routine is under way.
  bool RoundRoutineRunning() const { return roundRoutine_.IsRunning(); }

  void Awake() override;
  void ManagerLoaded(GameManager* manager) override;
  void Update() override;
  // The back key has no effect on this screen.
  void OnBackButtonClick() override {}

 private:
  void AnswerGiven(bool isCorrectAnswer, std::shared_ptr<QuestionAnswer> answer);
  void AnswerButtonClicked(bool isCorrectAnswer, host::Button* btn, const AnswerInput::Buttons& allBtns,
                                      std::shared_ptr<QuestionAnswer> answer);
  void WordSpelled(bool isRightAnswer, const std::string& word, std::shared_ptr<QuestionAnswer> answer);
  void WrongWordSpelled(bool isRightAnswer, const std::string& word);
  void RoundStarted(std::shared_ptr<Question> question, int questionIndex);
  void RoundEnded(game::AnswerResult answerResult, std::shared_ptr<QuestionAnswer> correctAnswer);
  void GameEnded(game::GameOverType gameOverType);

  host::Routine RoundOverRoutine(bool waitForNext);
  host::Routine NextRoundRoutine();
  // A fresh game object whose rounds this screen paces.
  void CreateGame();
  void InitRace(const server_responses::GameSessionWithQuestions& session, int myplayer_id);
  void ReportMove(int player_id, int question_id, bool isCorrectAnswer, int answerId, int score,
                                  host::TimeSpan setAnswerTime);
  void ReportState(int player_id, multiplayer::GameStateKey message, int value);
  host::Routine WaitOthersRoutine();
  void CheckAllWait();
  // Host or bot game: everyone waits, so everyone goes on.
  bool DecidesContinue() const;
  void StartContinue();
  host::Routine ContinueNextFrame();
  host::Routine ContinueAfterWaitRoutine(bool wait);
  // The remote player that sent a signal: by its profile's or participant's id, or through the
  // room's participant of that id.
  std::shared_ptr<RemotePlayer> RemotePlayerOfSender(const std::string& senderId);
  // The next round (or the game's end), and the answer frame sliding in from the right.
  void NextRoundStep();
  // Shows the card for the round just over; true when the game waits for its "Дальше".
  bool PresentExplanation(game::AnswerResult answerResult, bool singlePlayer);
  void PlayClip(const std::shared_ptr<host::AudioClip>& clip) const;
  // The animation and the mark of a right or wrong answer on a button.
  static void MarkButton(host::Button* button, bool correct);
  void MarkWord(bool correct);
  void StopRoundRoutine();

  host::RoutineHandle roundRoutine_;
  // The continuation after a wait point, and whether this wait point has one already.
  host::RoutineHandle continueRoutine_;
  bool continuing_ = false;
  // The current game's events; a new game's replace them.
  std::vector<host::Subscription> gameSubscriptions_;
};

}  // namespace vornix::screens
