// SPDX-License-Identifier: MIT
#pragma once
// What a race does to the screens around the game screen: the search frame goes when the race
// starts or cannot be set up (then the main page comes back), the waiting sign shows at the wait
// points, and a race the local player leaves early ends for the others too.
#include "app/startup/manager.h"
#include "core/screens/find_game_modal.h"
#include "core/screens/game_screen.h"

namespace brainory {

class RaceFlow : public host::Component {
 public:
  host::Ref<Manager> manager;
  host::Ref<vornix::game::GameSession> session;
  host::Ref<vornix::screens::GameScreen> game;
  host::Ref<vornix::screens::FindGameModal> findGame;
  host::Ref<host::GameObject> waiting;

  void Awake() override;

 private:
  void HideFindGame();
  void ShowWaiting(bool shown);
  void BackToMainPage();
  void GameOver();
  void GameScreenLeft();
};

}  // namespace brainory
