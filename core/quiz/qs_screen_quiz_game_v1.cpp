/*
 * Connects the answer input, a QuizGame and the routines that pace its rounds. ManagerLoaded has
 * to find the services and a category has to be set before InitGame builds the game; StartGame
 * then starts it and Update ticks it. Input events become PlayerGiveAnswer calls, and the game's
 * round-over event starts a routine that ends in NextRoundStep, whose new round refills the input.
 * Single-player, race and bot games share this path and part at round over, where the latter two
 * may wait for the other players.
 */
#include "core/quiz/qs_screen_quiz_game_v1.h"

#include "core/game/questions_select_strategy_default.h"
#include "core/quiz/qc_give_answer__answer_btn.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"
#include "host/scene/animator.h"

namespace vornix::quiz {

using game::EGameOverType;
using game::EPlayerGiveAnswer;

namespace {

// The round-over pacing: the answer stays in view, the frame slides out, a short pause.
constexpr double kResultSeconds = 1;
constexpr float kSlideMillis = 300;
// Runs alongside the slide, not after it: 400 ms against 300 ms leaves about 100 ms with the frame
// out of view before the next question is filled in.
constexpr double kAfterSlideSeconds = 0.4;

template <class T>
std::shared_ptr<T> Lookup(const char* name) {
  auto found = DependencyService::GetInstance<T>();
  if (!found) host::Log::Error(std::string("Game > DependencyService > ") + name + " not Found!");
  return found;
}

}  // namespace

// Scans the object's components with a cast, since the player is known only by its interface. The
// first match wins; the result is null when there is none, so callers test it.
IAudioControl* QS_Screen_QuizGame_v1::audioControl() const {
  for (auto* c : Owner()->GetComponents<host::Component>())
    if (auto* audio = dynamic_cast<IAudioControl*>(c)) return audio;
  return nullptr;
}

std::string QS_Screen_QuizGame_v1::guid() const { return game ? game->guid : std::string(); }

// The list is a copy, but its rounds are shared with the game: adding to the list changes nothing
// there, editing a round does.
std::vector<std::shared_ptr<game::QuizGameRound>> QS_Screen_QuizGame_v1::rounds() const {
  return game ? game->rounds : std::vector<std::shared_ptr<game::QuizGameRound>>{};
}

int QS_Screen_QuizGame_v1::roundIndex() const { return game ? game->RoundIndex() : 0; }
// Without a game the screen counts as paused, and likewise as ended but not started, so callers
// can ask before InitGame.
bool QS_Screen_QuizGame_v1::PAUSE() const { return !game || game->PAUSE(); }
void QS_Screen_QuizGame_v1::PAUSE(bool value) {
  if (game) game->PAUSE(value);
}
host::TimeSpan QS_Screen_QuizGame_v1::RoundDuration() const { return game ? game->RoundDuration() : host::TimeSpan(); }
void QS_Screen_QuizGame_v1::RoundDuration(host::TimeSpan value) {
  if (game) game->RoundDuration(value);
}
bool QS_Screen_QuizGame_v1::IsGameStart() const { return game && game->IsGameStart; }
bool QS_Screen_QuizGame_v1::IsGameEnd() const { return !game || game->IsGameEnd; }

void QS_Screen_QuizGame_v1::Awake() {
  QScreen::Awake();
  giveAnswer = GetComponent<QC_GiveAnswerMgr>();
  // The input is looked for on this same object only. Without it the screen still runs, which is
  // why the other methods test giveAnswer again before each use.
  if (auto* input = giveAnswer.get()) {
    Subscribe(input->OnGiveAnswer, [this](bool right, std::shared_ptr<QuestionAnswer> a) { GiveAnswer_OnGiveAnswer(right, std::move(a)); });
    Subscribe(input->OnAnswerButtonClick,
              [this](bool right, host::Button* b, const QC_GiveAnswerMgr::Buttons& all, std::shared_ptr<QuestionAnswer> a) {
                GiveAnswer_OnAnswerButtonClick(right, b, all, std::move(a));
              });
    Subscribe(input->On_v2_WordComplete, [this](bool right, const std::string& word, std::shared_ptr<QuestionAnswer> a) {
      GiveAnswer_On_v2_WordComplete(right, word, std::move(a));
    });
    Subscribe(input->On_v2_MistakeWordGived, [this](bool right, const std::string& word) { GiveAnswer_On_v2_MistakeWordGived(right, word); });
  } else {
    host::Log::Error("QS_Screen_QuizGame_v1 on " + Owner()->Path() + ": no answer input (QC_GiveAnswerMgr) on this object");
  }
  if (!audioControl()) host::Log::Warning("QS_Screen_QuizGame_v1 on " + Owner()->Path() + ": no sound player on this object");
  if (auto* find = frame_findGame.get()) Subscribe(find->OnCancel, [this] { CancelFindGame(); });
  if (auto* t = timer.get()) t->Set("0", 0);
}

void QS_Screen_QuizGame_v1::ManagerLoaded(IGameManager* m) {
  QScreen::ManagerLoaded(m);
  manager = m;
  // The first missing required service ends the lookup and leaves the later ones null. Without the
  // picture pack, for example, questionsSelectStrategy is never set, and InitGame then refuses to
  // build a game.
  if (!(taxonomyPack = Lookup<QTaxonomyPack>("QTaxonomyPack"))) return;
  if (!(questionsPack = Lookup<QQuestionsPack>("QQuestionsPack"))) return;
  if (!(imgPack = Lookup<QImgPack>("QImgPack"))) return;
  if (!(calcScoreStrategy = Lookup<game::ICalcScoreStrategy>("ICalcScoreStrategy"))) return;
  questionsSelectStrategy = DependencyService::GetInstance<game::IQuestionsSelectStrategy>();
  if (!questionsSelectStrategy) {
    host::Log::Warning(
        "Game > DependencyService > IQuestionsSelectStrategy not Found! Will use (QuestionsSelectStrategyDefault)");
    questionsSelectStrategy = std::make_shared<game::QuestionsSelectStrategyDefault>();
  }
  if (!(levelOpenSystem = Lookup<game::QLevelOpenSystem>("QLevelOpenSystem"))) return;
  // The service is registered under its interface, while this screen needs the concrete class;
  // another implementation gives null here as well. That is only logged, as single-player games do
  // without it.
  raceManager = std::dynamic_pointer_cast<multiplayer::RaceManager>(DependencyService::GetInstance<multiplayer::IQRaceManager>());
  if (!raceManager) host::Log::Info("Game > DependencyService > IQRaceManager not Found!");
}

void QS_Screen_QuizGame_v1::Update() {
  QScreen::Update();
  if (game) {
    // The tick comes before the timer is read, so the ring shows this frame's time. While the game
    // is paused the timer keeps its last display.
    game->OnUpdateTick();
    if (!game->PAUSE())
      if (auto* t = timer.get()) t->SetTimespanSecond(game->RoundDuration(), game->RoundProgressInTime());
  }
  OnUpdate();
}

// The card is hidden here because the routine being stopped is the one that would have dismissed
// it.
void QS_Screen_QuizGame_v1::StopRoundRoutine() {
  StopRoutine(roundRoutine_);
  if (auto* card = explanationCard.get()) card->HideAtOnce();
}

void QS_Screen_QuizGame_v1::InitGame() {
  // Cleared first, or a single-player game begun after a race would still take the wait-point
  // branch in Game_OnRoundOver and report its answers.
  IsMultiplayer = false;
  IsPlayWithBots = false;
  m_MyPlayerId = 0;
  if (!questionsPack || !questionsSelectStrategy || !option_taxonomy) {
    host::Log::Error("QS_Screen_QuizGame_v1 > InitGame: no category chosen or the services are missing");
    return;
  }
  CreateGame();
  m_questions = questionsSelectStrategy->GetQuestions(*questionsPack, *option_taxonomy, option_variant, option_levelIndex,
                                                      option_difficult);
  // The questions go in before OnInitGame is raised, so its listeners find a game that is already
  // filled.
  game->GameInit(option_taxonomy, m_questions);
  OnInitGame(game);
}

void QS_Screen_QuizGame_v1::CreateGame() {
  // A routine of the previous game must not move this one on.
  StopRoundRoutine();
  StopRoutine(continueRoutine_);
  continuing_ = false;
  m_f_reportAnswersAndWait = false;
  game = std::make_shared<game::QuizGame>(questionsPack);
  gameSubscriptions_.clear();
  gameSubscriptions_.push_back(game->OnRoundStart.Listen([this](std::shared_ptr<Question> q, int i) { Game_OnRoundStart(std::move(q), i); }));
  gameSubscriptions_.push_back(
      game->OnRoundOver.Listen([this](EPlayerGiveAnswer r, std::shared_ptr<QuestionAnswer> a) { Game_OnRoundOver(r, std::move(a)); }));
  gameSubscriptions_.push_back(game->OnGameOver.Listen([this](EGameOverType t) { Game_OnGameOver(t); }));
  // NextRoundStep is what moves the game on, after the pause and the slide. If the game also
  // advanced by itself, the pacing would be lost.
  game->AutostartNextRoundAfterAnswerGived(false);
  // This screen ticks the game every frame from now on; the first tick, paused, adds no time.
  game->OnUpdateTick();
  if (auto* t = timer.get()) t->Set("0", 0);
}

void QS_Screen_QuizGame_v1::InitGame_TaxonomyAndLevelIndex(std::shared_ptr<TaxonomyItem> taxonomy, int levelIndex) {
  option_levelIndex = levelIndex;
  option_taxonomy = std::move(taxonomy);
  InitGame();
}

void QS_Screen_QuizGame_v1::StartGame() {
  m_f_reportAnswersAndWait = false;
  if (!game) return;
  game->GameStart();
  if (!game->IsGameStart) return;  // refused: the game has no questions (logged)
  OnGameStart();
  OnGameStart2();
}

// The options stay as they are, so the strategy is asked again for the same category, variant,
// level and difficulty. Before a first InitGame this does nothing.
void QS_Screen_QuizGame_v1::RestartGame() {
  if (!game) return;
  InitGame();
  StartGame();
}

void QS_Screen_QuizGame_v1::NextLevel() {
  if (!levelOpenSystem || !taxonomyPack || !option_taxonomy) return;
  auto next = levelOpenSystem->NextLevel(*option_taxonomy, option_levelIndex, *taxonomyPack);
  if (!next) return;
  auto item = taxonomyPack->FindById(next->taxonomy_id);
  if (!item) return;
  // Both options change only after the next level and its category have been found; a failed
  // lookup leaves the current level chosen and its game untouched.
  option_taxonomy = item;
  option_levelIndex = next->index;
  InitGame();
  StartGame();
}

void QS_Screen_QuizGame_v1::GameOver(EGameOverType gameOverType) {
  if (game) game->GameOver(gameOverType);
}

// Replaces a pending round routine instead of running beside it, since two of them would each call
// NextRound. Called during the result pause, it cuts the rest of that pause short.
void QS_Screen_QuizGame_v1::Call_NextRound() {
  StopRoutine(roundRoutine_);
  roundRoutine_ = StartRoutine(NextRoundRoutine());
}

void QS_Screen_QuizGame_v1::SetOptionTaxinomyByIndex(int index) {
  // Reset before the range check, so a bad index leaves no category chosen, and InitGame refuses,
  // instead of silently keeping the previous one.
  option_taxonomy = nullptr;
  if (taxonomyPack && index >= 0 && index < static_cast<int>(taxonomyPack->items.size()))
    option_taxonomy = taxonomyPack->items[static_cast<std::size_t>(index)];
  if (!option_taxonomy) host::Log::Error("Taxonomy NOT found");
}

void QS_Screen_QuizGame_v1::DEV_InitAnsStartShow() {
  SetOptionDifficult(0);
  SetOptionVariant(2);
  SetOptionTaxinomyByIndex(0);
  InitGame();
  StartGame();
  ShowAni();
}

// Extends the game's own record with the score, stars, level, variant and mode flags held by this
// screen. Null without a game or a score strategy, so callers have to check.
std::shared_ptr<game::BrainoryGameSave_v1> QS_Screen_QuizGame_v1::GetGameSaveItem() {
  if (!game || !calcScoreStrategy) return nullptr;
  auto save = game->GetGameSaveItem();
  int stars = calcScoreStrategy->GetStarsRecived(*this);
  int score = calcScoreStrategy->GetScoreRecived(*this);
  return std::make_shared<game::BrainoryGameSave_v1>(*save, score, option_levelIndex, stars, option_variant, IsMultiplayer,
                                                      IsPlayWithBots);
}

std::shared_ptr<host::IUserProfile> QS_Screen_QuizGame_v1::m_MyUserProfile() {
  auto* m = manager.get();
  return m ? m->GetMyUserProfile() : nullptr;
}

void QS_Screen_QuizGame_v1::PlayClip(const std::shared_ptr<host::AudioClip>& clip) const {
  if (!clip) return;
  if (auto* audio = audioControl()) audio->PlayClip(clip);
}

void QS_Screen_QuizGame_v1::MarkButton(host::Button* button, bool correct) {
  if (!button) return;
  if (auto* animator = button->GetComponent<host::Animator>()) animator->SetTrigger(correct ? "correct" : "incorrect");
  if (auto* mark = button->Owner()->GetComponentInChildren<AnswerMark>(true)) mark->Show(correct);
}

void QS_Screen_QuizGame_v1::MarkWord(bool correct) {
  auto* input = giveAnswer.get();
  if (!input) return;
  if (auto* slots = input->m_v2_board_question.get())
    if (auto* animator = slots->GetComponent<host::Animator>()) animator->SetTrigger(correct ? "correct" : "incorrect");
  if (auto* mark = input->m_v2_mark.get()) mark->Show(correct);
}

void QS_Screen_QuizGame_v1::GiveAnswer_OnGiveAnswer(bool isCorrectAnswer, std::shared_ptr<QuestionAnswer> answer) {
  // Paused before the game hears of the answer, so that a second press is not taken for the same
  // round.
  if (auto* input = giveAnswer.get()) input->PAUSE(true);
  if (game) game->PlayerGiveAnswer(answer);
  OnPlayerGiveAnswer(answer);
  OnPlayerGiveAnswer2();
  // Reported only if the current round holds this very answer object, that is, if the game
  // accepted it. A missing question is sent as id -1.
  if (IsMultiplayer && game && answer && calcScoreStrategy)
    if (auto round = game->CurrentRound(); round && round->questionAnswer == answer) {
      auto question = game->CurrentQuestion();
      MP_Report_PlayerGiveAnswer(m_MyPlayerId, question ? question->id : -1, isCorrectAnswer, answer->id,
                                 calcScoreStrategy->GetScoreRecived(*this, *round), round->duration);
    }
}

void QS_Screen_QuizGame_v1::GiveAnswer_OnAnswerButtonClick(bool isCorrectAnswer, host::Button* btn,
                                                           const QC_GiveAnswerMgr::Buttons& allBtns,
                                                           std::shared_ptr<QuestionAnswer> answer) {
  MarkButton(btn, isCorrectAnswer);
  PlayClip(isCorrectAnswer ? audio_CorrectAnswer : audio_IncorrectAnswer);
  // After a mistake the right button can be marked too; the search stops at the first button whose
  // attached answer is right.
  if (!mShowCorrectAnswerAfterMistake || isCorrectAnswer) return;
  for (auto& ref : allBtns) {
    auto attached = GiveAnswerMgr_Extensions::QGetAnswerItem(ref.get());
    if (attached && attached->isRightAnswer) {
      MarkButton(ref.get(), true);
      return;
    }
  }
}

void QS_Screen_QuizGame_v1::GiveAnswer_On_v2_WordComplete(bool, const std::string&, std::shared_ptr<QuestionAnswer> answer) {
  if (auto* input = giveAnswer.get()) input->PAUSE(true);
  MarkWord(true);
  PlayClip(audio_CorrectAnswer);
  // The word is marked as right without a check, since wrong words arrive through the mistake
  // event, which leaves the round open.
  if (game) game->PlayerGiveAnswer(answer);
}

void QS_Screen_QuizGame_v1::GiveAnswer_On_v2_MistakeWordGived(bool, const std::string&) {
  // A wrong word costs nothing: the player may change letters until the time runs out.
  MarkWord(false);
  PlayClip(audio_IncorrectAnswer);
}

void QS_Screen_QuizGame_v1::Game_OnRoundStart(std::shared_ptr<Question> question, int) {
  if (auto* input = giveAnswer.get()) {
    // The new question is set before the pause is lifted, so no press can be matched against the
    // previous one.
    input->G_Start(option_variant, std::move(question));
    input->PAUSE(false);
  }
  OnRoundStart();
}

bool QS_Screen_QuizGame_v1::PresentExplanation(EPlayerGiveAnswer answerResult, bool singlePlayer) {
  auto* card = explanationCard.get();
  auto question = game ? game->CurrentQuestion() : nullptr;
  // Returning false keeps the usual pace: with no card, the switch off or nothing to explain, the
  // round does not wait for the player.
  if (!card || !showExplanation || !question || !question->IsHaveExplanation()) return false;
  // The explanation's own picture, else the right answer's (a picture answer has no text to name it).
  std::shared_ptr<host::Sprite> picture;
  if (imgPack && !question->img2.empty()) picture = imgPack->GetByUrl(question->img2);
  if (auto right = question->RightAnswer(); !picture && imgPack && right && right->text.empty() && !right->imgKey.empty())
    picture = imgPack->GetByUrl(right->imgKey);
  card->Fill(*question, answerResult, picture);
  // Alone, after a mistake or a time-out, the player reads at leisure; a right answer, a race
  // or a bot game keeps its pace.
  bool wait = singlePlayer && answerResult != EPlayerGiveAnswer::CORRECT_ANSWER &&
              AutostartNextRoundAfterAnswerGived_singleplay;
  card->Present(wait);
  return wait;
}

void QS_Screen_QuizGame_v1::Game_OnRoundOver(EPlayerGiveAnswer answerResult, std::shared_ptr<QuestionAnswer>) {
  bool singlePlayer = !IsMultiplayer && !IsPlayWithBots;
  bool wait = PresentExplanation(answerResult, singlePlayer);
  // A wait point in a race or bot game comes first; otherwise the normal pacing runs. In
  // single-player with autostart off neither starts, and the game stays on this round until
  // Call_NextRound.
  if (!singlePlayer && game && _CheckIsAnswerQuiestionsPackForWait(game->RoundIndex())) {
    StopRoutine(roundRoutine_);
    roundRoutine_ = StartRoutine(WaitOthersRoutine());
  } else if (!singlePlayer || AutostartNextRoundAfterAnswerGived_singleplay) {
    StopRoutine(roundRoutine_);
    roundRoutine_ = StartRoutine(RoundOverRoutine(wait));
  }
  // A round can also end by time-out, without a press, so the input is closed here as well.
  if (auto* input = giveAnswer.get()) input->PAUSE(true);
  OnRoundOver(answerResult);
}

// With no card waiting, the next round comes about 1.4 s and one frame after the answer: 1 s of
// result, then 0.4 s that covers the slide.
host::Routine QS_Screen_QuizGame_v1::RoundOverRoutine(bool waitForNext) {
  co_await host::WaitSeconds(kResultSeconds);
  // A card held meanwhile (its question being reported) waits as well.
  if (auto* card = explanationCard.get(); waitForNext || (card && card->Waiting()))
    co_await host::WaitUntil([this] {
      // The card is fetched anew on each check because it may disappear during the wait; a missing
      // card counts as not waiting, so the routine cannot hang on it.
      auto* card = explanationCard.get();
      return !card || !card->Waiting();
    });
  if (auto* input = giveAnswer.get())
    if (QFrame* frame = input->currentFrame()) {
      // The frame leaves on the side opposite its default direction: left if that is right, and
      // right in every other case.
      float away = frame->defaultTransitionDirection == EScreenAni_direction::right ? AngleOf(EScreenAni_direction::left)
                                                                                    : AngleOf(EScreenAni_direction::right);
      frame->FrameHide(away, kSlideMillis);
    }
  if (auto* card = explanationCard.get()) card->Dismiss();
  co_await host::WaitSeconds(kAfterSlideSeconds);
  // The next-round routine's steps, in this one: a stopped routine stops them too.
  co_await host::NextFrame();
  NextRoundStep();
}

host::Routine QS_Screen_QuizGame_v1::NextRoundRoutine() {
  // The one-frame delay keeps the round from changing inside the call that asked for it.
  co_await host::NextFrame();
  NextRoundStep();
}

void QS_Screen_QuizGame_v1::NextRoundStep() {
  if (auto* card = explanationCard.get()) card->Dismiss();
  // Has to precede the slide: the round start fills the input, and currentFrame() is read only
  // afterwards, so the frame comes in with the new question.
  if (game) game->NextRound();
  if (auto* input = giveAnswer.get())
    if (QFrame* frame = input->currentFrame()) frame->FrameShow(AngleOf(EScreenAni_direction::right), kSlideMillis);
}

void QS_Screen_QuizGame_v1::Game_OnGameOver(EGameOverType) {
  // No answer is taken once the game is over (an end by focus loss comes in mid-round).
  if (auto* input = giveAnswer.get()) input->PAUSE(true);
  OnGameOver();
  OnGameOver2();
}

}  // namespace vornix::quiz
