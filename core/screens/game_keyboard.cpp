// SPDX-License-Identifier: MIT
#include "core/screens/game_keyboard.h"

#include "host/base/text.h"
#include "host/scene/input.h"

namespace vornix::screens {

namespace {

// Null gives false, so callers can pass the pointer of an unset Ref straight in.
bool Clickable(host::Button* b) { return b && b->Owner()->ActiveInHierarchy() && b->IsInteractable(); }

}  // namespace

void GameKeyboard::Awake() {
  Component::Awake();
  if (!screen) screen = GetComponent<GameScreen>();
}

void GameKeyboard::Update() {
  Component::Update();
  GameScreen* s = screen.get();
  if (!s || !s->Active() || s->InTransition()) return;
  for (const auto& cover : covers)
    if (cover && cover->ActiveInHierarchy()) return;
  AnswerInput* input = s->answerInput.get();
  if (input) {
    for (char32_t cp : host::text::ToCodePoints(host::Input::TypedText())) {
      // The digit becomes a zero-based place: '3' gives 2, the third shown button. Digits outside
      // 1 to 4 match neither branch and are ignored.
      if (cp >= U'1' && cp <= U'4')
        input->PressShownAnswer(static_cast<int>(cp - U'1'));
      else if (host::text::IsLetter(cp))
        input->TypeLetter(cp);
    }
    if (host::Input::GetKeyDown(host::KeyCode::Backspace)) input->GiveBackLastLetter();
  }
  // Kept outside the input check, since Enter serves the card and the game-over frame, which need
  // no answer input.
  if (host::Input::GetKeyDown(host::KeyCode::Return)) Enter();
}

void GameKeyboard::Enter() {
  // A waiting card takes Enter and ends the handling, so one press cannot also click a game-over
  // button. Update has already checked that screen is set.
  if (auto* card = screen->explanationCard.get(); card && card->Waiting()) {
    card->Next();
    return;
  }
  GameOverFrame* frame = gameOver.get();
  if (!frame || !frame->Owner()->ActiveInHierarchy() || frame->InTransition()) return;
  // Repeat is tried only when next-level cannot be clicked, for instance after a lost game, where
  // the frame leaves that button not interactable.
  if (host::Button* next = frame->nextLevel.get(); Clickable(next))
    next->Click();
  else if (host::Button* repeat = frame->repeatLevel.get(); Clickable(repeat))
    repeat->Click();
}

}  // namespace vornix::screens
