// SPDX-License-Identifier: MIT
#include "app/devtools/trace.h"

#include <iostream>

#include "core/ui/screen_navigator.h"
#include "host/scene/camera.h"
#include "host/scene/controls.h"
#include "host/scene/input.h"

namespace brainory {

namespace {

// Where a button is, in window pixels: a script drives the real window with these lines.
void PrintButton(const host::Button& b, float pixelRatio) {
  // Points are taken relative to the camera, so its position is subtracted below. Without a main
  // camera the centre is zero.
  auto* cam = host::Camera::Main();
  host::Vector2 centre = cam ? cam->Owner()->Transform().WorldPosition().xy() : host::Vector2{};
  auto& t = b.Transform();
  host::Vector2 p = host::Screen::FromCanvas(t.LocalPointToWorld(t.GetRect().center()) - centre);
  // The vertical axis is turned over and both values are scaled to window pixels. With a height of
  // 1920, a y of 480 and a ratio of 2, the line says 720.
  std::cout << "button " << b.Owner()->Path() << " at " << static_cast<int>(p.x / pixelRatio) << " "
            << static_cast<int>((static_cast<float>(host::Screen::Height()) - p.y) / pixelRatio) << "\n";
}

void PrintButtons(const host::GameObject& under, float pixelRatio) {
  for (auto* b : under.GetComponentsInChildren<host::Button>(false))
    if (b->IsInteractable()) PrintButton(*b, pixelRatio);
  // Flushed at once, so that a script reading through a pipe gets these lines, and the heading its
  // caller printed before them, without delay.
  std::cout << std::flush;
}

}  // namespace

void TraceScreens::Update() {
  Component::Update();
  auto* nav = manager ? manager->Navigator() : nullptr;
  vornix::Screen* active = nav ? nav->ActiveScreen() : nullptr;
  // Only the last printed screen is remembered, so going back to an earlier one prints it again.
  if (!active || active == printed_.get() || active->InTransition() || !active->Owner()->ActiveInHierarchy()) return;
  printed_ = active;
  std::cout << "screen " << active->Name() << "\n";
  PrintButtons(*active->Owner(), pixelRatio);
}

void TraceGame::Update() {
  Component::Update();
  auto* view = screen.get();
  auto* s = session.get();
  if (!view || !s || !s->game || !view->Active() || view->InTransition()) return;
  auto* input = view->answerInput.get();
  vornix::Frame* frame = input ? input->currentFrame() : nullptr;
  // The game's guid is part of the key, so the first round of a new game differs from that of the
  // game before.
  std::string round = s->game->guid + "/" + std::to_string(s->roundIndex());
  if (round != round_ && !s->IsGameEnd() && frame && !frame->InTransition() && !input->PAUSE()) {
    // Stored only once the question is in place, so until then each frame tries again.
    round_ = round;
    std::cout << "round " << s->roundIndex() + 1 << "/" << s->game->questions().size() << "\n";
    PrintButtons(*frame->Owner(), pixelRatio);
  }
  auto* card = view->explanationCard.get();
  bool waiting = card && card->Waiting() && !card->InTransition();
  if (waiting && !cardShown_) {
    std::cout << "card\n";
    PrintButtons(*card->Owner(), pixelRatio);
  }
  // Follows the card on every frame, so the next card that waits is printed too.
  cardShown_ = waiting;
  auto* over = gameOver.get();
  bool ended = s->IsGameEnd() && over && over->Owner()->ActiveInHierarchy() && !over->InTransition();
  // The guid keeps this to once a game, even if the frame is hidden and shown again.
  if (ended && ended_ != s->game->guid) {
    ended_ = s->game->guid;
    std::cout << "gameover " << vornix::game::ToString(s->game->GameOverResult) << "\n";
    PrintButtons(*over->Owner(), pixelRatio);
  }
}

void QuitWhenReady::Update() {
  Component::Update();
  if (armed_ || !manager || !manager->mainPage) return;
  if (!manager->mainPage->Active() || !manager->mainPage->Owner()->ActiveInHierarchy()) return;
  // Set before the routine starts, so that later frames do not start a second one.
  armed_ = true;
  StartRoutine(QuitAfterDrawing());
}

host::Routine QuitWhenReady::QuitAfterDrawing() {
  // Quitting straight from Update would end the run before this frame is drawn.
  co_await host::EndOfFrame();
  host::Application::Quit();
}

}  // namespace brainory
