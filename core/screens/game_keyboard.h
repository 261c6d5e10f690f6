// SPDX-License-Identifier: MIT
#pragma once
// Playing by keyboard, on the game screen's object: keys 1 to 4 choose the answer buttons in
// their shown order (the same keys on every layout); on the letter board a typed letter takes
// the first open pool letter equal to it (ё and е differ) and Backspace gives back the last
// filled slot; Enter is "Дальше" on the explanation card and on the game-over frame (or
// "Ещё раз" when there is no next level). Escape stays the back key.
#include <vector>

#include "core/screens/game_over_frame.h"
#include "core/screens/game_screen.h"

namespace vornix::screens {

class GameKeyboard : public host::Component {
 public:
  // The game screen on the same object when not set.
  host::Ref<GameScreen> screen;
  host::Ref<GameOverFrame> gameOver;
  // The keys do nothing while one of these is shown over the screen (a letter being typed).
  std::vector<host::Ref<host::GameObject>> covers;

  void Awake() override;
  void Update() override;

 private:
  void Enter();
};

}  // namespace vornix::screens
