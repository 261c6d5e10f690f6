// SPDX-License-Identifier: MIT
#include "core/screens/game_screen.h"

#include "core/screens/answer_button.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"
#include "host/scene/animator.h"

namespace vornix::screens {

using game::AnswerResult;
using game::PacingStep;

namespace {

// The answer frame's slides between rounds.
constexpr float kSlideMillis = 300;

}  // namespace

// Connects the screen to its answer input, the find-game frame and the session. A missing part is
// logged and skipped, so the rest is still connected.
void GameScreen::Awake() {
  Screen::Awake();
  // A session set by the scene wins; the one on this object is only the fallback.
  if (!session) session = GetComponent<game::GameSession>();
  answerInput = GetComponent<AnswerInput>();
  if (auto* input = answerInput.get()) {
    // This event alone carries a chosen answer to the session. The button-click event below only
    // marks buttons and plays a sound, so handling both does not count an answer twice.
    Subscribe(input->OnAnswer, [this](bool, std::shared_ptr<QuestionAnswer> a) { AnswerGiven(std::move(a)); });
    Subscribe(input->OnAnswerButtonClick,
              [this](bool right, host::Button* b, const AnswerInput::Buttons& all, std::shared_ptr<QuestionAnswer> a) {
                AnswerButtonClicked(right, b, all, std::move(a));
              });
    Subscribe(input->OnWordComplete, [this](bool, const std::string&, std::shared_ptr<QuestionAnswer> a) { WordSpelled(std::move(a)); });
    Subscribe(input->OnWrongWord, [this](bool, const std::string&) { WrongWordSpelled(); });
  } else {
    host::Log::Error("GameScreen on " + Owner()->Path() + ": no answer input (AnswerInput) on this object");
  }
  if (!playSound) host::Log::Warning("GameScreen on " + Owner()->Path() + ": no sound player");
  if (auto* find = findGame.get()) Subscribe(find->OnCancel, [this] { CancelFindGame(); });
  if (auto* t = timer.get()) t->Set("0", 0);
  if (auto* game = Session())
    Follow(*game);
  else
    host::Log::Error("GameScreen on " + Owner()->Path() + ": no game session");
}

// Called once, from Awake, so the session must be set by then or sit on the same object for its
// events to be heard. Through these subscriptions the session drives the view, while the card's
// wait and the screen's hiding are reported back to it.
void GameScreen::Follow(game::GameSession& game) {
  Subscribe(game.OnInitGame, [this](const std::shared_ptr<game::QuizGame>&) {
    if (auto* t = timer.get()) t->Set("0", 0);
  });
  // The round index is dropped here: the answer input needs only the question.
  Subscribe(game.OnRoundStart, [this](std::shared_ptr<Question> q, int) { RoundStarted(std::move(q)); });
  Subscribe(game.OnRoundOver, [this](AnswerResult r) { RoundEnded(r); });
  // No answer is taken once the game is over (an end by focus loss comes in mid-round).
  Subscribe(game.OnGameOver, [this] { PauseInput(true); });
  Subscribe(game.OnPacing, [this](PacingStep step) { Paced(step); });
  Subscribe(game.OnRaceStart, [this] { ShowAni(); });
  // The player is reading the card (or writing about its question): the game waits for it.
  if (auto* card = explanationCard.get())
    Subscribe(card->OnWaitChanged, [this](bool waiting) {
      if (auto* s = Session()) s->HoldPacing(waiting);
    });
  // The game's view is left: a game against bots ends for them.
  Subscribe(OnHide, [this] {
    if (auto* s = Session()) s->Left();
  });
}

void GameScreen::ManagerLoaded(GameManager* m) {
  Screen::ManagerLoaded(m);
  manager = m;
  if (auto* s = Session()) {
    GameManagerRef profiles(m);
    // The session gets a function rather than a profile, so the manager is asked anew at each
    // call. It captures its own manager reference instead of this screen, and gives null when
    // there is no manager.
    s->localProfile = [profiles]() -> std::shared_ptr<host::IUserProfile> {
      auto* g = profiles.get();
      return g ? g->GetMyUserProfile() : nullptr;
    };
    // Runs after localProfile is set, so the profile source is already in place during the lookup.
    s->FindServices();
  }
  imagePack = DependencyService::GetInstance<ImagePack>();
  if (!imagePack) host::Log::Error("Game > DependencyService > QImgPack not Found!");
}

void GameScreen::Update() {
  Screen::Update();
  auto* s = Session();
  auto* game = s ? s->game.get() : nullptr;
  // While the game is paused the ring is not updated and keeps its last reading.
  if (game && !game->PAUSE())
    if (auto* t = timer.get()) t->SetTime(game->RoundDuration(), game->RoundProgressInTime());
}

void GameScreen::FindRace() {
  // The frame is shown before the search starts, so whatever the search reports finds it already
  // on its way in.
  if (auto* frame = findGame.get()) frame->FrameShowAni();
  if (auto* s = Session()) s->FindRace();
}

void GameScreen::CancelFindGame() {
  if (auto* frame = findGame.get()) frame->FrameHideAni();
  if (auto* s = Session()) s->LeaveRace();
}

void GameScreen::QuickStartForDevelopers() {
  auto* s = Session();
  if (!s) return;
  // Difficulty, input kind and category are chosen before InitGame builds the game from them;
  // StartGame comes after, and the screen is shown last.
  s->SetDifficulty(0);
  s->SetInputKind(game::InputKind::Text);
  s->SetCategoryByIndex(0);
  s->InitGame();
  s->StartGame();
  ShowAni();
}

void GameScreen::PauseInput(bool paused) {
  if (auto* input = answerInput.get()) input->PAUSE(paused);
}

void GameScreen::PlayClip(const std::shared_ptr<host::AudioClip>& clip) const {
  if (clip && playSound) playSound(clip);
}

// The animation and the mark are independent: a button that has only one of them still shows that
// one.
void GameScreen::MarkButton(host::Button* button, bool correct) {
  if (!button) return;
  if (auto* animator = button->GetComponent<host::Animator>()) animator->SetTrigger(correct ? "correct" : "incorrect");
  if (auto* mark = button->Owner()->GetComponentInChildren<AnswerMark>(true)) mark->Show(correct);
}

// The counterpart of MarkButton for a spelled word: the slot board plays the animation and the
// input's own word mark shows the result.
void GameScreen::MarkWord(bool correct) {
  auto* input = answerInput.get();
  if (!input) return;
  if (auto* slots = input->slotBoard.get())
    if (auto* animator = slots->GetComponent<host::Animator>()) animator->SetTrigger(correct ? "correct" : "incorrect");
  if (auto* mark = input->wordMark.get()) mark->Show(correct);
}

void GameScreen::AnswerGiven(std::shared_ptr<QuestionAnswer> answer) {
  // Input is paused before the session hears of the answer. If the session started the next round
  // within that call, RoundStarted would open the input again, and a pause made afterwards would
  // block the new question.
  PauseInput(true);
  if (auto* s = Session()) s->Answer(std::move(answer));
}

void GameScreen::AnswerButtonClicked(bool isCorrectAnswer, host::Button* btn, const AnswerInput::Buttons& allBtns,
                                     std::shared_ptr<QuestionAnswer>) {
  MarkButton(btn, isCorrectAnswer);
  PlayClip(isCorrectAnswer ? rightSound : wrongSound);
  // The extra mark is only for a wrong click with the option on. The clicked button keeps its
  // wrong mark, and the search below stops at the first right answer.
  if (!showRightAnswerAfterMistake || isCorrectAnswer) return;
  for (auto& ref : allBtns) {
    auto attached = AnswerButtons::AnswerOf(ref.get());
    if (attached && attached->isRightAnswer) {
      MarkButton(ref.get(), true);
      return;
    }
  }
}

void GameScreen::WordSpelled(std::shared_ptr<QuestionAnswer> answer) {
  // Paused first for the same reason as in AnswerGiven. A wrong word takes the other path, where
  // neither the input is paused nor the session told.
  PauseInput(true);
  MarkWord(true);
  PlayClip(rightSound);
  if (auto* s = Session()) s->AnswerSpelled(std::move(answer));
}

void GameScreen::WrongWordSpelled() {
  // A wrong word costs nothing: the player may change letters until the time runs out.
  MarkWord(false);
  PlayClip(wrongSound);
}

void GameScreen::RoundStarted(std::shared_ptr<Question> question) {
  auto* s = Session();
  if (auto* input = answerInput.get(); input && s) {
    // The new question is laid out before the pause is lifted, so no press can land on the
    // previous round's buttons or letters.
    input->StartRound(s->inputKind, std::move(question));
    input->PAUSE(false);
  }
}

void GameScreen::RoundEnded(AnswerResult answerResult) {
  auto* s = Session();
  // A game counts as played alone when it is neither a race nor a bot game; with no session it is
  // false. If the card starts to wait, the handler set in Follow passes that on to HoldPacing.
  PresentExplanation(answerResult, s && !s->isMultiplayer && !s->isPlayWithBots);
  PauseInput(true);
}

void GameScreen::PresentExplanation(AnswerResult answerResult, bool alone) {
  auto* card = explanationCard.get();
  auto* s = Session();
  // The card explains the game's current question, so this has to run while the round just over is
  // still the current one.
  auto question = s && s->game ? s->game->CurrentQuestion() : nullptr;
  // Returning here leaves the card untouched, and since it never starts to wait, the session's
  // pacing is not held.
  if (!card || !showExplanation || !question || !question->IsHaveExplanation()) return;
  // The explanation's own picture, else the right answer's (a picture answer has no text to name
  // it), else the question's, which the card covers and its text often talks about.
  std::shared_ptr<host::Sprite> picture;
  // Each later source is tried while picture is still null, so a key the pack cannot resolve falls
  // through just as an empty one does. With no img2 and a right answer that has text, img1 is
  // used.
  if (imagePack && !question->img2.empty()) picture = imagePack->GetByUrl(question->img2);
  if (auto right = question->RightAnswer(); !picture && imagePack && right && right->text.empty() && !right->imgKey.empty())
    picture = imagePack->GetByUrl(right->imgKey);
  if (!picture && imagePack && !question->img1.empty()) picture = imagePack->GetByUrl(question->img1);
  // Filled before it slides in, so the previous round's texts are not seen.
  card->Fill(*question, answerResult, picture);
  // Alone, after a mistake or a time-out, the player reads at leisure; a right answer, a race
  // or a bot game keeps its pace.
  card->Present(alone && answerResult != AnswerResult::CORRECT_ANSWER && s->autostartNextRoundAlone);
}

// Turns the session's pacing steps into slides. The frame is asked for at each step, because the
// input's current frame may differ from one round to the next.
void GameScreen::Paced(PacingStep step) {
  auto* input = answerInput.get();
  Frame* frame = input ? input->currentFrame() : nullptr;
  auto* card = explanationCard.get();
  switch (step) {
    case PacingStep::AnswerLeaves:
      if (frame) {
        // The frame leaves by the side opposite its default one: a default of right leaves to the
        // left, and every other default leaves to the right.
        float away = frame->defaultTransitionDirection == SlideDirection::right ? AngleOf(SlideDirection::left)
                                                                              : AngleOf(SlideDirection::right);
        frame->FrameHide(away, kSlideMillis);
      }
      if (card) card->Dismiss();
      break;
    // Clears a card that is still up as the next round approaches. AnswerLeaves may have dismissed
    // it already; a repeated Dismiss does not slide it again.
    case PacingStep::NextRoundComing:
      if (card) card->Dismiss();
      break;
    case PacingStep::NextRoundCame:
      // The angle is fixed to the right here, whatever the frame's default direction is.
      if (frame) frame->FrameShow(AngleOf(SlideDirection::right), kSlideMillis);
      break;
    // Here the card goes without a slide, and the answer frame is left as it is.
    case PacingStep::Stopped:
      if (card) card->HideAtOnce();
      break;
  }
}

}  // namespace vornix::screens
