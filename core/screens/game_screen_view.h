#pragma once
// What the header, the game-over frame and the scene's buttons need of the quiz game screen.
// The game screen (GameScreen) implements it; the frame finds it by its object's
// name, "Screen_Game".
#include <memory>
#include <vector>

#include "core/game/brainory_game_save.h"
#include "core/game/quiz_game.h"
#include "core/screens/remote_player.h"
#include "host/base/event.h"
#include "host/scene/social.h"

namespace vornix::screens {

class GameScreenView {
 public:
  virtual ~GameScreenView() = default;

  // Raised at the end of every game set-up with the new game.
  host::Event<std::shared_ptr<game::QuizGame>> OnInitGame;

  // The finished game's record: the engine's save with score, stars, level, variant and mode.
  virtual std::shared_ptr<game::BrainoryGameSave> GetGameSaveItem() = 0;
  // Every player of a race or bot game in number order, the local one included.
  virtual std::vector<std::shared_ptr<RemotePlayer>> Players() = 0;
  virtual std::shared_ptr<host::IUserProfile> MyProfile() = 0;
  // For the game-over frame's buttons.
  virtual void NextLevel() = 0;
  virtual void RestartGame() = 0;
};

}  // namespace vornix::screens
