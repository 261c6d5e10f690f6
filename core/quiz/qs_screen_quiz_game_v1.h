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

#include "core/content/q_img_pack.h"
#include "core/content/q_questions_pack.h"
#include "core/content/q_taxonomy_pack.h"
#include "core/game/e_game_over_type.h"
#include "core/game/e_player_give_answer.h"
#include "core/game/i_calc_score_strategy.h"
#include "core/game/i_playable_game.h"
#include "core/game/i_questions_select_strategy.h"
#include "core/game/q_level_open_system.h"
#include "core/game/quiz_game.h"
#include "core/multiplayer/i_race_game_screen.h"
#include "core/multiplayer/race_manager.h"
#include "core/quiz/explanation_card.h"
#include "core/quiz/i_quiz_game_screen.h"
#include "core/quiz/q_modal_mp_find_game.h"
#include "core/quiz/qc_give_answer_mgr.h"
#include "core/quiz/qc_timer_circle.h"
#include "core/ui/game_manager_ref.h"
#include "core/ui/i_audio_control.h"
#include "core/ui/q_screen.h"
#include "host/scene/audio.h"

namespace vornix::quiz {

class QS_Screen_QuizGame_v1 : public QScreen,
                              public IQuizGameScreen,
                              public game::IQuizGamePlayable,
                              public multiplayer::IRaceGameScreen {
 public:
  // The scene's name for this screen object.
  static constexpr const char* kObjectName = "Screen_Game";

  host::Ref<QC_TimerCircle> timer;
  // Shown while a race looks for an opponent; its cancel leaves the search.
  host::Ref<QModal_MP_findGame> frame_findGame;
  std::shared_ptr<host::AudioClip> audio_CorrectAnswer;
  std::shared_ptr<host::AudioClip> audio_IncorrectAnswer;
  // Part of the configuration; this class does not play them.
  std::shared_ptr<host::AudioClip> audio_GameComplete;
  std::shared_ptr<host::AudioClip> audio_GameFail;

  // OnInitGame comes from IQuizGameScreen.
  host::Event<> OnGameStart;
  host::Event<> OnGameOver;
  host::Event<> OnRoundStart;
  host::Event<game::EPlayerGiveAnswer> OnRoundOver;
  host::Event<std::shared_ptr<QuestionAnswer>> OnPlayerGiveAnswer;
  host::Event<> OnUpdate;
  // A remote player answered: its number, its sender id, the move.
  host::Event<int, std::string, multiplayer::MessageGameMove> OnRemotePlayerMove;
  // A race was assigned: the local number, the local profile's id, the session's participants.
  host::Event<int, std::string, std::vector<std::string>> OnMultiplayerGameAssign;
  // The bot message bus: every state signal of the local player, and the bots' own.
  host::Event<multiplayer::EMessageGameState, int, std::string> OnForBot_remoteMessage;
  // The lists the scene binds, raised right after the code events of the same name.
  host::Event<> OnGameOver2;
  host::Event<> OnGameStart2;
  host::Event<> OnMPWaitOthers2;
  host::Event<> OnMPWaitOthersSuccess2;
  host::Event<> OnPlayerGiveAnswer2;

  std::shared_ptr<game::QuizGame> game;
  host::Ref<QC_GiveAnswerMgr> giveAnswer;
  std::shared_ptr<TaxonomyItem> option_taxonomy;
  int option_difficult = 0;
  int option_variant = 0;
  int option_levelIndex = 0;
  GameManagerRef manager;
  std::shared_ptr<QQuestionsPack> questionsPack;
  std::shared_ptr<QImgPack> imgPack;
  std::shared_ptr<QTaxonomyPack> taxonomyPack;
  std::shared_ptr<game::ICalcScoreStrategy> calcScoreStrategy;
  std::shared_ptr<game::IQuestionsSelectStrategy> questionsSelectStrategy;
  std::shared_ptr<game::QLevelOpenSystem> levelOpenSystem;
  std::vector<std::shared_ptr<Question>> m_questions;
  bool AutostartNextRoundAfterAnswerGived_singleplay = true;
  bool mShowCorrectAnswerAfterMistake = false;
  int m_MyPlayerId = 0;
  bool IsMultiplayer = false;
  bool IsPlayWithBots = false;
  int m_roundsBetweenWait = 3;
  bool AutoPlayAfterAllSetAnswer = true;
  float WaitSecContinueToAutoplayAfterAllSetAnswer = 2;
  bool m_f_reportAnswersAndWait = false;
  // The other players of this race or bot game; absent until one is assigned.
  std::optional<std::vector<std::shared_ptr<RemotePlayer>>> remotePlayers;
  std::shared_ptr<multiplayer::RaceManager> raceManager;

  // The explanation card after a round, and its switch (on by default). Off, the rounds are
  // paced as they always were and no card shows.
  host::Ref<ExplanationCard> explanationCard;
  bool showExplanation = true;
  void SetShowExplanation(bool on) { showExplanation = on; }

  // The sound player on the same object.
  IAudioControl* audioControl() const;

  std::shared_ptr<game::QuizGame> gameSession() const { return game; }
  const std::vector<std::shared_ptr<Question>>& Questions() const { return m_questions; }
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
  void InitGame_TaxonomyAndLevelIndex(std::shared_ptr<TaxonomyItem> taxonomy, int levelIndex);
  void StartGame();
  void RestartGame() override;
  void NextLevel() override;
  void GameOver(game::EGameOverType gameOverType);
  void Alias_GameOver__Complete() { GameOver(game::EGameOverType::COMPLETE); }
  void Alias_GameOver__Fail() { GameOver(game::EGameOverType::FAIL); }
  void Call_NextRound();
  void SetOptionDifficult(int difficult) { option_difficult = difficult; }
  void SetOptionVariant(int variant) { option_variant = variant; }
  void SetOptionTaxonomy(std::shared_ptr<TaxonomyItem> taxonomyItem) { option_taxonomy = std::move(taxonomyItem); }
  void SetOptionLevelIndex(int levelIndex) { option_levelIndex = levelIndex; }
  void SetOptionTaxinomyByIndex(int index);
  void DEV_InitAnsStartShow();

  std::shared_ptr<game::BrainoryGameSave_v1> GetGameSaveItem() override;
  // Every player in number order, the local one included: as profiles, and as records with
  // their moves (the local player's made from the game's rounds).
  std::vector<std::shared_ptr<host::IUserProfile>> AllPlayers();
  std::vector<std::shared_ptr<RemotePlayer>> AllPlayers2() override;
  std::shared_ptr<host::IUserProfile> m_MyUserProfile() override;
  // The other players (empty when none were assigned).
  const std::vector<std::shared_ptr<RemotePlayer>>& RemotePlayers() const;

  // A race: the find-game frame, then a quick game of the race manager.
  void StartMultiplayerGame();
  // The find-game frame goes and the race manager leaves the room.
  void CancelFindGame();
  void SetIsMultiplayer(bool isMultiplayer) override { IsMultiplayer = isMultiplayer; }
  void MP_Init_forHost(std::shared_ptr<const server_responses::GameSessionWithQuestions> session, int myplayer_id) override;
  void MP_Init_forClient(std::shared_ptr<const server_responses::GameSessionWithQuestions> session,
                         int myplayer_id) override;
  // Each name becomes the race manager's profile of that racer.
  void MP_AssignRemotePlayers(const std::vector<std::string>& participantsOfRaceManager, bool clear);
  // Every entry but the local player's own becomes a remote player numbered by its place.
  void MP_AssignRemotePlayers(const std::vector<std::shared_ptr<host::IUserProfile>>& participants, bool clear);
  void MP_ReadyAndStart() override;
  void MP_RemotePlayerMove(int playerId, const std::string& senderId, const multiplayer::MessageGameMove& move) override;
  // The bots' form: the remote player by its participant id.
  void MP_RemotePlayerMove(const std::string& participantId, const multiplayer::MessageGameMove& move);
  // Waits and continues at the wait points; other keys do nothing.
  void MP_OnReciveStateMessage(multiplayer::EMessageGameState key, int value, const std::string& senderId) override;
  // A race abandoned by the others ends the game with this result.
  void MP_Game_OnGameOver(game::EGameOverType overType, const std::vector<std::string>& peers) override;
  host::Event<>& RaceGameOverEvent() override { return OnGameOver; }
  // For a "continue" control when play does not go on by itself: only once everyone waits.
  void PlayGame_CallContinueAfterWait();
  // The round with this index ends at a wait point.
  bool _CheckIsAnswerQuiestionsPackForWait(int roundIndex) const;
  // Every remote player waits.
  bool _MP_AllIsWait() const;

  // A round-over or next-round routine is under way.
  bool RoundRoutineRunning() const { return roundRoutine_.IsRunning(); }

  void Awake() override;
  void ManagerLoaded(IGameManager* manager) override;
  void Update() override;
  // The back key has no effect on this screen.
  void OnBackButtonClick() override {}

 private:
  void GiveAnswer_OnGiveAnswer(bool isCorrectAnswer, std::shared_ptr<QuestionAnswer> answer);
  void GiveAnswer_OnAnswerButtonClick(bool isCorrectAnswer, host::Button* btn, const QC_GiveAnswerMgr::Buttons& allBtns,
                                      std::shared_ptr<QuestionAnswer> answer);
  void GiveAnswer_On_v2_WordComplete(bool isRightAnswer, const std::string& word, std::shared_ptr<QuestionAnswer> answer);
  void GiveAnswer_On_v2_MistakeWordGived(bool isRightAnswer, const std::string& word);
  void Game_OnRoundStart(std::shared_ptr<Question> question, int questionIndex);
  void Game_OnRoundOver(game::EPlayerGiveAnswer answerResult, std::shared_ptr<QuestionAnswer> correctAnswer);
  void Game_OnGameOver(game::EGameOverType gameOverType);

  host::Routine RoundOverRoutine(bool waitForNext);
  host::Routine NextRoundRoutine();
  // A fresh game object whose rounds this screen paces.
  void CreateGame();
  void MP_Init(const server_responses::GameSessionWithQuestions& session, int myplayer_id);
  void MP_Report_PlayerGiveAnswer(int player_id, int question_id, bool isCorrectAnswer, int answerId, int score,
                                  host::TimeSpan setAnswerTime);
  void MP_Report_State(int player_id, multiplayer::EMessageGameState message, int value);
  host::Routine WaitOthersRoutine();
  void MP_checkAllSetAnswerAndWait();
  // Host or bot game: everyone waits, so everyone goes on.
  bool DecidesContinue() const;
  void StartContinue();
  host::Routine _ContinueGameAfterWait();
  host::Routine _ContinueGameAfterWait_step2(bool wait);
  // The remote player that sent a signal: by its profile's or participant's id, or through the
  // room's participant of that id.
  std::shared_ptr<RemotePlayer> RemotePlayerOfSender(const std::string& senderId);
  // The next round (or the game's end), and the answer frame sliding in from the right.
  void NextRoundStep();
  // Shows the card for the round just over; true when the game waits for its "Дальше".
  bool PresentExplanation(game::EPlayerGiveAnswer answerResult, bool singlePlayer);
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

}  // namespace vornix::quiz
