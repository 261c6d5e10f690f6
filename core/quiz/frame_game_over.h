#pragma once
// The game-over frame: every show fills it from the finished game. A single-player game shows
// a win or a loss with stars and score, a picture, and the next-level and repeat buttons; a
// race or a bot game shows its three best players.
#include <memory>
#include <string>
#include <vector>

#include "core/game/q_level_open_system.h"
#include "core/quiz/i_quiz_game_screen.h"
#include "core/quiz/qc_level_cell_item.h"
#include "core/quiz/winners_panel.h"
#include "core/services/i_manager_loaded.h"
#include "core/ui/game_manager_ref.h"
#include "core/ui/q_frame.h"
#include "host/scene/controls.h"

namespace vornix::quiz {

class FrameGameOver : public QFrame, public IManagerLoaded {
 public:
  // The keys of the titles of a won and a lost game.
  static constexpr const char* kWonTitle = "gameover.won";
  static constexpr const char* kLostTitle = "gameover.lost";
  // A race the others left.
  static constexpr const char* kDisconnectedTitle = "gameover.disconnected";

  GameManagerRef manager;
  host::Ref<QC_LevelCellItemStar> cell;
  host::Ref<host::Button> nextLevel;
  host::Ref<host::Button> repeatLevel;
  // Shares a picture of the result; shown with every result.
  host::Ref<host::Button> shareResult;
  host::Ref<WinnersPanel> winnersPanel;
  host::Ref<host::Image> FailImage;
  std::vector<std::shared_ptr<host::Sprite>> failEmojis;
  std::shared_ptr<host::Sprite> onSimgleplayerWin;
  std::shared_ptr<QTaxonomyPack> taxonomyPack;
  std::shared_ptr<game::QLevelOpenSystem> levelOpenSystem;
  // The object name of the game screen whose finished game the frame shows.
  std::string gameScreenName = "Screen_Game";

  void ManagerLoaded(IGameManager* manager) override;

  using QFrame::FrameShow;
  // The frame's own show, then the result of the finished game.
  void FrameShow(EScreenAni_direction direction, float moveDurationMillis) override;

 private:
  IQuizGameScreen* GameScreen() const;
  void Fill(IQuizGameScreen& screen);
};

}  // namespace vornix::quiz
