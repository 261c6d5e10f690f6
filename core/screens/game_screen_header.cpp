// SPDX-License-Identifier: MIT
#include "core/screens/game_screen_header.h"

#include "host/base/log.h"

namespace vornix::screens {

void GameScreenHeader::Awake() {
  Component::Awake();
  // A session set by the scene is kept; otherwise the one on this object is followed.
  if (!session) session = GetComponent<game::GameSession>();
  auto* game = session.get();
  if (!game) {
    host::Log::Error("GameScreenHeader on " + Owner()->Path() + ": no game session on this object");
    return;
  }
  Subscribe(game->OnInitGame, [this](std::shared_ptr<game::QuizGame> game) { OnInitGame(std::move(game)); });
}

void GameScreenHeader::OnInitGame(std::shared_ptr<game::QuizGame> game) {
  quizGame = std::move(game);
  // Both subscriptions end before the null check, so a null game leaves the header listening to
  // nothing, with its last texts still shown.
  roundStart_.Reset();
  heartsChange_.Reset();
  if (!quizGame) return;
  // The game belongs to the session; the header only reads it while it follows it.
  game::QuizGame* followed = quizGame.get();
  host::Ref<GameScreenHeader> self(this);
  // The handler captures the game as a raw pointer: a shared one stored in the game's own event
  // would keep the game alive through itself. The index counts from zero, so index 0 of six
  // questions shows "1/6".
  roundStart_ = quizGame->OnRoundStart.Listen([self, followed](std::shared_ptr<Question>, int questionIndex) {
    if (auto* me = self.get())
      if (auto* t = me->questionCount.get())
        t->SetText(std::to_string(questionIndex + 1) + "/" + std::to_string(followed->questions().size()));
  });
  heartsChange_ = quizGame->OnHeartsCountChange.Listen([self](bool, int, int newValue) {
    if (auto* me = self.get())
      if (auto* t = me->hearts.get()) t->SetText(std::to_string(newValue));
  });
  if (auto* t = coins.get()) t->SetText("0");
  // The change event reports only later changes, so the starting hearts are written here. The
  // question count stays "0" until the first round starts.
  if (auto* t = hearts.get()) t->SetText(std::to_string(quizGame->Hearts()));
  if (auto* t = questionCount.get()) t->SetText("0");
}

}  // namespace vornix::screens
