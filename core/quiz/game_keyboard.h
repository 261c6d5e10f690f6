#pragma once
// Playing by keyboard, on the game screen's object: keys 1 to 4 choose the answer buttons in
// their shown order (the same keys on every layout); on the letter board a typed letter takes
// the first open pool letter equal to it (ё and е differ) and Backspace gives back the last
// filled slot; Enter is "Дальше" on the explanation card and on the game-over frame (or
// "Ещё раз" when there is no next level). Escape stays the back key.
#include <vector>

#include "core/quiz/frame_game_over.h"
#include "core/quiz/qs_screen_quiz_game_v1.h"

namespace vornix::quiz {

class GameKeyboard : public host::Component {
 public:
  // The game screen on the same object when not set.
  host::Ref<QS_Screen_QuizGame_v1> screen;
  host::Ref<FrameGameOver> gameOver;
  // The keys do nothing while one of these is shown over the screen (a letter being typed).
  std::vector<host::Ref<host::GameObject>> covers;

  void Awake() override;
  void Update() override;

 private:
  void Enter();
};

}  // namespace vornix::quiz
