// SPDX-License-Identifier: MIT
#pragma once
// The game screen's header: hearts left, the question number and the coins (always "0"). It
// lives on the game screen's object and follows the latest game its session set up.
#include <memory>

#include "core/game/game_session.h"
#include "core/game/quiz_game.h"
#include "host/scene/graphics.h"

namespace vornix::screens {

class GameScreenHeader : public host::Component {
 public:
  // The session on the same object when not set.
  host::Ref<game::GameSession> session;
  host::Ref<host::Text> coins;
  host::Ref<host::Text> hearts;
  host::Ref<host::Text> questionCount;
  std::shared_ptr<game::QuizGame> quizGame;

  void Awake() override;

 private:
  void OnInitGame(std::shared_ptr<game::QuizGame> game);
  // The previous game's subscriptions end when a new game is followed.
  host::Subscription roundStart_;
  host::Subscription heartsChange_;
};

}  // namespace vornix::screens
