// SPDX-License-Identifier: MIT
#pragma once
// The game-over frame: every show fills it from the finished game. A single-player game shows
// a win or a loss with stars and score, a picture, and the next-level and repeat buttons; a
// race or a bot game shows its three best players.
#include <memory>
#include <string>
#include <vector>

#include "core/game/game_session.h"
#include "core/game/level_open_system.h"
#include "core/screens/list_cells.h"
#include "core/screens/winners_panel.h"
#include "core/ui/frame.h"
#include "core/ui/game_manager.h"
#include "core/ui/game_manager_ref.h"
#include "host/scene/controls.h"

namespace vornix::screens {

class GameOverFrame : public Frame, public ManagerLoadedListener {
 public:
  // The keys of the titles of a won and a lost game.
  static constexpr const char* kWonTitle = "gameover.won";
  static constexpr const char* kLostTitle = "gameover.lost";
  // A race the others left.
  static constexpr const char* kDisconnectedTitle = "gameover.disconnected";

  GameManagerRef manager;
  host::Ref<LevelCell> cell;
  host::Ref<host::Button> nextLevel;
  host::Ref<host::Button> repeatLevel;
  // Shares a picture of the result; shown with every result.
  host::Ref<host::Button> shareResult;
  host::Ref<WinnersPanel> winnersPanel;
  host::Ref<host::Image> resultPicture;
  std::vector<std::shared_ptr<host::Sprite>> lossPictures;
  std::shared_ptr<host::Sprite> winPicture;
  std::shared_ptr<TaxonomyPack> taxonomyPack;
  std::shared_ptr<game::LevelOpenSystem> levelOpenSystem;
  // The game session whose finished game the frame shows; set by the scene.
  host::Ref<game::GameSession> session;

  void ManagerLoaded(GameManager* manager) override;

  using Frame::FrameShow;
  // The frame's own show, then the result of the finished game.
  void FrameShow(SlideDirection direction, float moveDurationMillis) override;

 private:
  void Fill(const game::GameSession& game);
};

}  // namespace vornix::screens
