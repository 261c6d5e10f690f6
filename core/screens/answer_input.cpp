// SPDX-License-Identifier: MIT
#include "core/screens/answer_input.h"

#include "core/content/tools.h"
#include "core/screens/answer_button.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"
#include "host/base/text.h"

namespace vornix::screens {

namespace {

// Runs the answering part of a round. StartRound picks a set-up function, switches the frame,
// stores the question and lets the set-up fill that frame and announce it through
// OnQuestionFrameConfigured. Clicks are wired in Awake and read the question, kind and pause flag
// as they stand at the moment of the click, so the handlers need no rewiring between rounds.
// Letters travel from the pool board to the slot board and back, and the key methods end in the
// same handlers as the mouse.
constexpr int kAnswerButtons = 4;
// The pool holds at least this many letters.
constexpr int kPoolSize = 14;

void SetShown(host::Component* c, bool shown) {
  if (c) c->Owner()->SetActive(shown);
}

void ClearMarks(const AnswerInput::Buttons& buttons) {
  for (auto& ref : buttons)
    if (auto* b = ref.get())
      for (auto* mark : b->Owner()->GetComponentsInChildren<AnswerMark>(true)) mark->Clear();
}

}  // namespace

std::vector<std::string> AnswerInput::AlphabetLetters() {
  std::vector<std::string> letters;
  for (char16_t c : ABC) letters.push_back(host::text::ToUtf8(c));
  return letters;
}

Frame* AnswerInput::currentFrame() const {
  // A negative number would turn into a huge index here, so the one range check covers both ends;
  // before Awake fills the list the result is null too.
  auto at = static_cast<std::size_t>(game::ToNumber(kind));
  return at < frames.size() ? frames[at].get() : nullptr;
}

void AnswerInput::Awake() {
  Component::Awake();
  // The order must match the numbers of InputKind, because currentFrame uses the kind's number as
  // the index into this list.
  frames = {picturesFrame, lettersFrame, textsFrame};
  host::Ref<AnswerInput> self(this);
  for (Buttons* list : {&pictureButtons, &textButtons})
    for (auto& ref : *list)
      if (auto* b = ref.get()) {
        host::Ref<host::Button> button(b);
        b->onClick += [self, button] {
          if (self && button) self->AnswerButtonClick(button.get());
        };
      }
  if (auto* pool = poolBoard.get())
    Subscribe(pool->OnLetterClick, [this](LetterButton* b, char16_t c) { PoolLetterClick(b, c); });
  if (auto* slots = slotBoard.get()) {
    // The completed word from the board is ignored: listeners get the text of rightAnswer, read
    // when the event fires and so belonging to the current round.
    Subscribe(slots->OnWordComplete, [this](const std::string&) {
      OnWordComplete(true, rightAnswer ? rightAnswer->text : std::string(), rightAnswer);
    });
    Subscribe(slots->OnMistake, [this](const std::string& word) { OnWrongWord(false, word); });
    Subscribe(slots->OnLetterClick, [this](LetterButton* b, char16_t) { SlotClick(b); });
  }
}

void AnswerInput::StartRound(game::InputKind input, std::shared_ptr<Question> question) {
  if (!imgPack) imgPack = DependencyService::GetInstance<ImagePack>();
  // The set-up is chosen before anything changes, so an unknown kind is logged and leaves the
  // previous frame, kind and question untouched.
  void (AnswerInput::*setUp)() = nullptr;
  switch (input) {
    case game::InputKind::Pictures: setUp = &AnswerInput::SetUpPictures; break;
    case game::InputKind::Letters: setUp = &AnswerInput::SetUpLetters; break;
    case game::InputKind::Text: setUp = &AnswerInput::SetUpTexts; break;
  }
  if (!setUp) {
    host::Log::Error("AnswerInput: no input kind " + std::to_string(game::ToNumber(input)));
    return;
  }
  // The kind has to be set before the set-up runs, since the set-up reports both currentFrame()
  // and kind to its listeners.
  SetVariantFrame(input);
  SetQuestion(std::move(question));
  host::EventSystem::SetSelectedGameObject(nullptr);
  // The set-up functions use currentQuestion without checking it, so a null question stops here
  // with the frame shown but no configured event.
  if (currentQuestion) (this->*setUp)();
}

void AnswerInput::SetVariantFrame(game::InputKind input) {
  for (auto& f : frames)
    if (auto* frame = f.get()) frame->Owner()->SetActive(false);
  kind = input;
  if (auto* frame = currentFrame()) {
    frame->Owner()->SetActive(true);
    frame->FrameShow();
  }
}

void AnswerInput::SetQuestion(std::shared_ptr<Question> question) {
  currentQuestion = std::move(question);
  rightAnswer = currentQuestion ? currentQuestion->RightAnswer() : nullptr;
}

std::shared_ptr<host::Sprite> AnswerInput::Picture(const std::string& key) {
  if (key.empty() || !imgPack) return nullptr;
  return imgPack->GetByUrl(key);
}

host::Image* AnswerInput::AnswerPicture(host::Button* button) {
  if (!button) return nullptr;
  const host::Graphic* background = button->TargetGraphic();
  for (auto* image : button->Owner()->GetComponentsInChildren<host::Image>(true)) {
    // The owner test also rejects an image on the button object itself that is not its target
    // graphic; a mark is skipped so that a round's picture never replaces a tick or cross.
    if (image == background || image->Owner() == button->Owner() || image->GetComponent<AnswerMark>()) continue;
    return image;
  }
  return nullptr;
}

void AnswerInput::SetUpPictures() {
  for (auto& b : pictureButtons) SetShown(b.get(), false);
  ClearMarks(pictureButtons);
  if (auto* t = picturesQuestion.get()) t->SetText(currentQuestion->text);
  std::vector<host::Button*> shown;
  // The loop ends at the smallest of kAnswerButtons, the number of answers and the number of
  // buttons. With three answers and four buttons, buttons 0 to 2 are shown and the last stays
  // hidden from the reset above.
  for (int i = 0; i < kAnswerButtons && i < static_cast<int>(currentQuestion->answers.size()); ++i) {
    if (i >= static_cast<int>(pictureButtons.size())) break;
    host::Button* button = pictureButtons[static_cast<std::size_t>(i)].get();
    if (!button) continue;
    auto& answer = currentQuestion->answers[static_cast<std::size_t>(i)];
    if (auto sprite = Picture(answer->imgKey))
      if (auto* picture = AnswerPicture(button)) picture->sprite = sprite;
    SetShown(button, true);
    AnswerButtons::Attach(button, answer, i);
  }
  // Every entry of pictureButtons goes into the list, hidden or null ones included, so positions
  // match pictureButtons and listeners must allow for both.
  for (auto& b : pictureButtons) shown.push_back(b.get());
  OnQuestionFrameConfigured(currentFrame(), shown, kind);
}

void AnswerInput::SetUpTexts() {
  for (auto& b : textButtons) SetShown(b.get(), false);
  ClearMarks(textButtons);
  for (int i = 0; i < kAnswerButtons && i < static_cast<int>(currentQuestion->answers.size()); ++i) {
    if (i >= static_cast<int>(textButtons.size())) break;
    host::Button* button = textButtons[static_cast<std::size_t>(i)].get();
    if (!button) continue;
    auto& answer = currentQuestion->answers[static_cast<std::size_t>(i)];
    if (auto* text = button->Owner()->GetComponentInChildren<host::Text>(true)) text->SetText(answer->text);
    SetShown(button, true);
    AnswerButtons::Attach(button, answer, i);
    if (auto* picture = AnswerPicture(button)) {
      auto sprite = Picture(answer->imgKey);
      if (sprite) picture->sprite = sprite;
      // Buttons are reused between rounds, so an answer without a picture has to hide the image
      // that an earlier answer may have left visible.
      SetShown(picture, sprite != nullptr);
    }
  }
  if (auto* image = textsPicture.get()) {
    if (currentQuestion->img1.empty()) {
      SetShown(image, false);
    } else if (auto sprite = Picture(currentQuestion->img1)) {
      image->sprite = sprite;
      SetShown(image, true);
    } else {
      host::Log::Error("v3_init: img not found bu key " + currentQuestion->img1);
    }
  }
  if (auto* t = textsQuestion.get()) {
    // A length of 4 still hides the text; 5 is the shortest that is shown.
    bool shown = host::text::Length(currentQuestion->text) > 4;
    if (shown) t->SetText(currentQuestion->text);
    SetShown(t, shown);
  }
  std::vector<host::Button*> buttons;
  for (auto& b : textButtons) buttons.push_back(b.get());
  OnQuestionFrameConfigured(currentFrame(), buttons, kind);
}

void AnswerInput::SetUpLetters() {
  if (auto* t = lettersQuestion.get()) {
    // The text "img" counts as no text at all, just like an empty one.
    bool shown = !currentQuestion->text.empty() && currentQuestion->text != "img";
    if (shown) t->SetText(currentQuestion->text);
    SetShown(t, shown);
  }
  if (auto* image = lettersPicture.get()) {
    SetShown(image, !currentQuestion->img1.empty());
    if (auto sprite = Picture(currentQuestion->img1)) image->sprite = sprite;
  }
  if (auto* mark = wordMark.get()) mark->Clear();
  LetterBoard* slots = slotBoard.get();
  LetterBoard* pool = poolBoard.get();
  if (!slots || !pool) return;
  if (!rightAnswer || rightAnswer->text.empty()) {
    // Nothing to spell: the boards are emptied rather than left with the last word.
    host::Log::Error("AnswerInput: question " + std::to_string(currentQuestion->id) + " has no right answer to spell");
    slots->Clear();
    slots->buttons.clear();
    pool->Clear();
    pool->buttons.clear();
    return;
  }
  slots->SetWord(rightAnswer->text, LetterState::Close);
  slots->HideSelection();
  // The first slot is selected by a delayed call, so FocusFirstSlot looks the board up again
  // instead of relying on the pointer held here.
  Invoke([this] { FocusFirstSlot(); }, 0.1);

  std::vector<std::string> letters;
  // Only letters reach the pool; a space or hyphen in the answer gets no pool button.
  for (char32_t cp : host::text::ToCodePoints(rightAnswer->text))
    if (host::text::IsLetter(cp)) letters.push_back(host::text::FromCodePoint(cp));
  // A word of 5 letters gets 14 - 5 = 9 fillers. A word of 14 letters or more gets none, and the
  // pool then simply has as many letters as the word.
  int fillers = kPoolSize - static_cast<int>(letters.size());
  if (fillers > 0) {
    std::vector<std::string> alphabet = AlphabetLetters();
    // Doubling the 33 letters gives 66 entries to draw from, two of each. The word's own letters
    // are not taken out, so a filler may repeat one of them.
    std::vector<std::string> twice = alphabet;
    twice.insert(twice.end(), alphabet.begin(), alphabet.end());
    for (auto& f : Tools::TakeRandomRange(twice, fillers)) letters.push_back(f);
  }
  pool->SetWord(Tools::Shuffle(letters), LetterState::Open);
  std::vector<host::Button*> buttons;
  for (auto& b : pool->buttons)
    if (b) buttons.push_back(b->btn.get());
  OnQuestionFrameConfigured(currentFrame(), buttons, kind);
}

void AnswerInput::FocusFirstSlot() {
  if (auto* slots = slotBoard.get()) slots->SetSelect(0);
}

// The pause flag is tested once, before both events, so a listener of OnAnswer that pauses the
// input does not stop OnAnswerButtonClick. The local shared pointer keeps the answer alive even if
// a listener attaches another one to the button.
void AnswerInput::AnswerButtonClick(host::Button* button) {
  if (pause_) return;
  auto answer = AnswerButtons::AnswerOf(button);
  if (!answer) return;
  OnAnswer(answer->isRightAnswer, answer);
  OnAnswerButtonClick(answer->isRightAnswer, button, CurrentButtons(), answer);
}

void AnswerInput::PoolLetterClick(LetterButton* button, char16_t letter) {
  if (pause_ || !button) return;
  LetterBoard* slots = slotBoard.get();
  if (!slots) return;
  if (auto* mark = wordMark.get()) mark->Clear();
  // The slot calls come before the pool button is hidden, so the button is held by a reference and
  // touched again only if it still exists.
  host::Ref<LetterButton> used(button);
  slots->SetFocusedButtonLetter(letter, button);
  slots->SelectNext();
  if (used) used->State(LetterState::Hidden);
}

// Empties a slot and selects it, so the next pool letter lands there. A pause does not block this;
// it only keeps the word's mark in place.
void AnswerInput::SlotClick(LetterButton* slot) {
  LetterBoard* slots = slotBoard.get();
  if (!slot || !slots) return;
  if (auto* mark = wordMark.get(); mark && !pause_) mark->Clear();
  slot->ReleaseSourceButton();
  // Given back once: the pool letter may go into another slot, and must not come back from this one.
  slot->sourceButton = nullptr;
  slot->State(LetterState::Close);
  slots->SetSelect(slot);
}

bool AnswerInput::PressShownAnswer(int n) {
  // Letters must be refused here, because CurrentButtons falls back to the picture buttons for
  // that kind.
  if (pause_ || kind == game::InputKind::Letters || n < 0) return false;
  int shown = 0;
  for (auto& ref : CurrentButtons()) {
    host::Button* b = ref.get();
    if (!b || !b->Owner()->ActiveInHierarchy()) continue;
    // Only buttons active in the hierarchy are counted. If just buttons 0 and 2 are active, n = 1
    // clicks button 2.
    if (shown++ == n) {
      b->Click();
      return true;
    }
  }
  return false;
}

bool AnswerInput::TypeLetter(char32_t letter) {
  LetterBoard* pool = poolBoard.get();
  if (pause_ || kind != game::InputKind::Letters || !pool) return false;
  // Only the typed letter is raised to a capital; the pool letter is compared as stored. Clicking
  // the match leads to PoolLetterClick, which hides it, so typing the same letter again moves on
  // to its next open copy.
  char32_t upper = host::text::ToUpper(letter);
  for (auto& ref : pool->buttons) {
    LetterButton* b = ref.get();
    if (!b || !b->isOpen() || static_cast<char32_t>(b->originalLetter) != upper) continue;
    if (auto* button = b->btn.get()) button->Click();
    return true;
  }
  return false;
}

bool AnswerInput::GiveBackLastLetter() {
  LetterBoard* slots = slotBoard.get();
  if (pause_ || kind != game::InputKind::Letters || !slots) return false;
  // An open slot is a filled one. With slots 0 to 2 filled out of five, slot 2 is emptied first;
  // SlotClick closes it, so the next call reaches slot 1.
  for (int i = slots->Count() - 1; i >= 0; --i) {
    LetterButton* slot = slots->ButtonAt(i);
    if (!slot || slot->State() != LetterState::Open) continue;
    SlotClick(slot);
    return true;
  }
  return false;
}

}  // namespace vornix::screens
