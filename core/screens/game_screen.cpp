#include "core/screens/game_screen.h"

#include "core/game/random_question_selection.h"
#include "core/screens/answer_button.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"
#include "host/scene/animator.h"

namespace vornix::screens {

using game::GameOverType;
using game::AnswerResult;

namespace {

// The round-over pacing: the answer stays in view, the frame slides out, a short pause.
constexpr double kResultSeconds = 1;
constexpr float kSlideMillis = 300;
constexpr double kAfterSlideSeconds = 0.4;

template <class T>
std::shared_ptr<T> Lookup(const char* name) {
  auto found = DependencyService::GetInstance<T>();
  if (!found) host::Log::Error(std::string("Game > DependencyService > ") + name + " not Found!");
  return found;
}

}  // namespace

SoundPlayer* GameScreen::audioControl() const {
  for (auto* c : Owner()->GetComponents<host::Component>())
    if (auto* audio = dynamic_cast<SoundPlayer*>(c)) return audio;
  return nullptr;
}

std::string GameScreen::guid() const { return game ? game->guid : std::string(); }

std::vector<std::shared_ptr<game::QuizGameRound>> GameScreen::rounds() const {
  return game ? game->rounds : std::vector<std::shared_ptr<game::QuizGameRound>>{};
}

int GameScreen::roundIndex() const { return game ? game->RoundIndex() : 0; }
bool GameScreen::PAUSE() const { return !game || game->PAUSE(); }
void GameScreen::PAUSE(bool value) {
  if (game) game->PAUSE(value);
}
host::TimeSpan GameScreen::RoundDuration() const { return game ? game->RoundDuration() : host::TimeSpan(); }
void GameScreen::RoundDuration(host::TimeSpan value) {
  if (game) game->RoundDuration(value);
}
bool GameScreen::IsGameStart() const { return game && game->IsGameStart; }
bool GameScreen::IsGameEnd() const { return !game || game->IsGameEnd; }

void GameScreen::Awake() {
  Screen::Awake();
  answerInput = GetComponent<AnswerInput>();
  if (auto* input = answerInput.get()) {
    Subscribe(input->OnAnswer, [this](bool right, std::shared_ptr<QuestionAnswer> a) { AnswerGiven(right, std::move(a)); });
    Subscribe(input->OnAnswerButtonClick,
              [this](bool right, host::Button* b, const AnswerInput::Buttons& all, std::shared_ptr<QuestionAnswer> a) {
                AnswerButtonClicked(right, b, all, std::move(a));
              });
    Subscribe(input->OnWordComplete, [this](bool right, const std::string& word, std::shared_ptr<QuestionAnswer> a) {
      WordSpelled(right, word, std::move(a));
    });
    Subscribe(input->OnWrongWord, [this](bool right, const std::string& word) { WrongWordSpelled(right, word); });
  } else {
    host::Log::Error("GameScreen on " + Owner()->Path() + ": no answer input (AnswerInput) on this object");
  }
  if (!audioControl()) host::Log::Warning("GameScreen on " + Owner()->Path() + ": no sound player on this object");
  if (auto* find = findGame.get()) Subscribe(find->OnCancel, [this] { CancelFindGame(); });
  if (auto* t = timer.get()) t->Set("0", 0);
}

void GameScreen::ManagerLoaded(GameManager* m) {
  Screen::ManagerLoaded(m);
  manager = m;
  if (!(taxonomyPack = Lookup<TaxonomyPack>("QTaxonomyPack"))) return;
  if (!(questionsPack = Lookup<QuestionPack>("QQuestionsPack"))) return;
  if (!(imgPack = Lookup<ImagePack>("QImgPack"))) return;
  if (!(scoreStrategy = Lookup<game::ScoreStrategy>("ICalcScoreStrategy"))) return;
  questionSelection = DependencyService::GetInstance<game::QuestionSelection>();
  if (!questionSelection) {
    host::Log::Warning(
        "Game > DependencyService > IQuestionsSelectStrategy not Found! Will use (QuestionsSelectStrategyDefault)");
    questionSelection = std::make_shared<game::RandomQuestionSelection>();
  }
  if (!(levelOpenSystem = Lookup<game::LevelOpenSystem>("QLevelOpenSystem"))) return;
  raceManager = std::dynamic_pointer_cast<multiplayer::RaceManager>(DependencyService::GetInstance<multiplayer::RaceLink>());
  if (!raceManager) host::Log::Info("Game > DependencyService > IQRaceManager not Found!");
}

void GameScreen::Update() {
  Screen::Update();
  if (game) {
    game->OnUpdateTick();
    if (!game->PAUSE())
      if (auto* t = timer.get()) t->SetTime(game->RoundDuration(), game->RoundProgressInTime());
  }
  OnUpdate();
}

void GameScreen::StopRoundRoutine() {
  StopRoutine(roundRoutine_);
  if (auto* card = explanationCard.get()) card->HideAtOnce();
}

void GameScreen::InitGame() {
  IsMultiplayer = false;
  isPlayWithBots = false;
  myPlayerNumber = 0;
  if (!questionsPack || !questionSelection || !category) {
    host::Log::Error("GameScreen > InitGame: no category chosen or the services are missing");
    return;
  }
  CreateGame();
  questions = questionSelection->GetQuestions(*questionsPack, *category, game::ToNumber(inputKind), levelIndex,
                                                      difficulty);
  game->GameInit(category, questions);
  OnInitGame(game);
}

void GameScreen::CreateGame() {
  // A routine of the previous game must not move this one on.
  StopRoundRoutine();
  StopRoutine(continueRoutine_);
  continuing_ = false;
  waitingForOthers = false;
  game = std::make_shared<game::QuizGame>(questionsPack);
  gameSubscriptions_.clear();
  gameSubscriptions_.push_back(game->OnRoundStart.Listen([this](std::shared_ptr<Question> q, int i) { RoundStarted(std::move(q), i); }));
  gameSubscriptions_.push_back(
      game->OnRoundOver.Listen([this](AnswerResult r, std::shared_ptr<QuestionAnswer> a) { RoundEnded(r, std::move(a)); }));
  gameSubscriptions_.push_back(game->OnGameOver.Listen([this](GameOverType t) { GameEnded(t); }));
  game->AutostartNextRound(false);
  // This screen ticks the game every frame from now on; the first tick, paused, adds no time.
  game->OnUpdateTick();
  if (auto* t = timer.get()) t->Set("0", 0);
}

void GameScreen::InitGame(std::shared_ptr<TaxonomyItem> taxonomy, int levelIndex) {
  this->levelIndex = levelIndex;
  category = std::move(taxonomy);
  InitGame();
}

void GameScreen::StartGame() {
  waitingForOthers = false;
  if (!game) return;
  game->GameStart();
  if (!game->IsGameStart) return;  // refused: the game has no questions (logged)
  OnGameStart();
  AfterGameStart();
}

void GameScreen::RestartGame() {
  if (!game) return;
  InitGame();
  StartGame();
}

void GameScreen::NextLevel() {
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

void GameScreen::GameOver(GameOverType gameOverType) {
  if (game) game->GameOver(gameOverType);
}

void GameScreen::NextRound() {
  StopRoutine(roundRoutine_);
  roundRoutine_ = StartRoutine(NextRoundRoutine());
}

void GameScreen::SetCategoryByIndex(int index) {
  category = nullptr;
  if (taxonomyPack && index >= 0 && index < static_cast<int>(taxonomyPack->items.size()))
    category = taxonomyPack->items[static_cast<std::size_t>(index)];
  if (!category) host::Log::Error("Taxonomy NOT found");
}

void GameScreen::QuickStartForDevelopers() {
  SetDifficulty(0);
  SetInputKind(game::InputKind::Text);
  SetCategoryByIndex(0);
  InitGame();
  StartGame();
  ShowAni();
}

std::shared_ptr<game::BrainoryGameSave> GameScreen::GetGameSaveItem() {
  if (!game || !scoreStrategy) return nullptr;
  auto save = game->GetGameSaveItem();
  int stars = scoreStrategy->StarsOf(*this);
  int score = scoreStrategy->ScoreOf(*this);
  return std::make_shared<game::BrainoryGameSave>(*save, score, levelIndex, stars, game::ToNumber(inputKind), IsMultiplayer,
                                                      isPlayWithBots);
}

std::shared_ptr<host::IUserProfile> GameScreen::MyProfile() {
  auto* m = manager.get();
  return m ? m->GetMyUserProfile() : nullptr;
}

void GameScreen::PlayClip(const std::shared_ptr<host::AudioClip>& clip) const {
  if (!clip) return;
  if (auto* audio = audioControl()) audio->PlayClip(clip);
}

void GameScreen::MarkButton(host::Button* button, bool correct) {
  if (!button) return;
  if (auto* animator = button->GetComponent<host::Animator>()) animator->SetTrigger(correct ? "correct" : "incorrect");
  if (auto* mark = button->Owner()->GetComponentInChildren<AnswerMark>(true)) mark->Show(correct);
}

void GameScreen::MarkWord(bool correct) {
  auto* input = answerInput.get();
  if (!input) return;
  if (auto* slots = input->slotBoard.get())
    if (auto* animator = slots->GetComponent<host::Animator>()) animator->SetTrigger(correct ? "correct" : "incorrect");
  if (auto* mark = input->wordMark.get()) mark->Show(correct);
}

void GameScreen::AnswerGiven(bool isCorrectAnswer, std::shared_ptr<QuestionAnswer> answer) {
  if (auto* input = answerInput.get()) input->PAUSE(true);
  if (game) game->PlayerGiveAnswer(answer);
  OnPlayerGiveAnswer(answer);
  AfterAnswer();
  if (IsMultiplayer && game && answer && scoreStrategy)
    if (auto round = game->CurrentRound(); round && round->questionAnswer == answer) {
      auto question = game->CurrentQuestion();
      ReportMove(myPlayerNumber, question ? question->id : -1, isCorrectAnswer, answer->id,
                                 scoreStrategy->ScoreOf(*this, *round), round->duration);
    }
}

void GameScreen::AnswerButtonClicked(bool isCorrectAnswer, host::Button* btn,
                                                           const AnswerInput::Buttons& allBtns,
                                                           std::shared_ptr<QuestionAnswer> answer) {
  MarkButton(btn, isCorrectAnswer);
  PlayClip(isCorrectAnswer ? rightSound : wrongSound);
  if (!showRightAnswerAfterMistake || isCorrectAnswer) return;
  for (auto& ref : allBtns) {
    auto attached = AnswerButtons::AnswerOf(ref.get());
    if (attached && attached->isRightAnswer) {
      MarkButton(ref.get(), true);
      return;
    }
  }
}

void GameScreen::WordSpelled(bool, const std::string&, std::shared_ptr<QuestionAnswer> answer) {
  if (auto* input = answerInput.get()) input->PAUSE(true);
  MarkWord(true);
  PlayClip(rightSound);
  if (game) game->PlayerGiveAnswer(answer);
}

void GameScreen::WrongWordSpelled(bool, const std::string&) {
  // A wrong word costs nothing: the player may change letters until the time runs out.
  MarkWord(false);
  PlayClip(wrongSound);
}

void GameScreen::RoundStarted(std::shared_ptr<Question> question, int) {
  if (auto* input = answerInput.get()) {
    input->StartRound(inputKind, std::move(question));
    input->PAUSE(false);
  }
  OnRoundStart();
}

bool GameScreen::PresentExplanation(AnswerResult answerResult, bool singlePlayer) {
  auto* card = explanationCard.get();
  auto question = game ? game->CurrentQuestion() : nullptr;
  if (!card || !showExplanation || !question || !question->IsHaveExplanation()) return false;
  // The explanation's own picture, else the right answer's (a picture answer has no text to name
  // it), else the question's, which the card covers and its text often talks about.
  std::shared_ptr<host::Sprite> picture;
  if (imgPack && !question->img2.empty()) picture = imgPack->GetByUrl(question->img2);
  if (auto right = question->RightAnswer(); !picture && imgPack && right && right->text.empty() && !right->imgKey.empty())
    picture = imgPack->GetByUrl(right->imgKey);
  if (!picture && imgPack && !question->img1.empty()) picture = imgPack->GetByUrl(question->img1);
  card->Fill(*question, answerResult, picture);
  // Alone, after a mistake or a time-out, the player reads at leisure; a right answer, a race
  // or a bot game keeps its pace.
  bool wait = singlePlayer && answerResult != AnswerResult::CORRECT_ANSWER &&
              autostartNextRoundAlone;
  card->Present(wait);
  return wait;
}

void GameScreen::RoundEnded(AnswerResult answerResult, std::shared_ptr<QuestionAnswer>) {
  bool singlePlayer = !IsMultiplayer && !isPlayWithBots;
  bool wait = PresentExplanation(answerResult, singlePlayer);
  if (!singlePlayer && game && IsWaitPoint(game->RoundIndex())) {
    StopRoutine(roundRoutine_);
    roundRoutine_ = StartRoutine(WaitOthersRoutine());
  } else if (!singlePlayer || autostartNextRoundAlone) {
    StopRoutine(roundRoutine_);
    roundRoutine_ = StartRoutine(RoundOverRoutine(wait));
  }
  if (auto* input = answerInput.get()) input->PAUSE(true);
  OnRoundOver(answerResult);
}

host::Routine GameScreen::RoundOverRoutine(bool waitForNext) {
  co_await host::WaitSeconds(kResultSeconds);
  // A card held meanwhile (its question being reported) waits as well.
  if (auto* card = explanationCard.get(); waitForNext || (card && card->Waiting()))
    co_await host::WaitUntil([this] {
      auto* card = explanationCard.get();
      return !card || !card->Waiting();
    });
  if (auto* input = answerInput.get())
    if (Frame* frame = input->currentFrame()) {
      float away = frame->defaultTransitionDirection == SlideDirection::right ? AngleOf(SlideDirection::left)
                                                                                    : AngleOf(SlideDirection::right);
      frame->FrameHide(away, kSlideMillis);
    }
  if (auto* card = explanationCard.get()) card->Dismiss();
  co_await host::WaitSeconds(kAfterSlideSeconds);
  // The next-round routine's steps, in this one: a stopped routine stops them too.
  co_await host::NextFrame();
  NextRoundStep();
}

host::Routine GameScreen::NextRoundRoutine() {
  co_await host::NextFrame();
  NextRoundStep();
}

void GameScreen::NextRoundStep() {
  if (auto* card = explanationCard.get()) card->Dismiss();
  if (game) game->NextRound();
  if (auto* input = answerInput.get())
    if (Frame* frame = input->currentFrame()) frame->FrameShow(AngleOf(SlideDirection::right), kSlideMillis);
}

void GameScreen::GameEnded(GameOverType) {
  // No answer is taken once the game is over (an end by focus loss comes in mid-round).
  if (auto* input = answerInput.get()) input->PAUSE(true);
  OnGameOver();
  AfterGameOver();
}

}  // namespace vornix::screens
