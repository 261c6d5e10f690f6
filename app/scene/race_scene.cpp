// SPDX-License-Identifier: MIT
#include "app/components/race_flow.h"
#include "app/scene/game_scene.h"

namespace brainory {

// The game screen, the flow and the main page share one search frame, so all three act on the same
// search.
void AddRace(GameScene& g, const screens::MainScreenParts& main, const screens::GameScreenParts& game) {
  game.screen->findGame = main.findGame;
  auto* flow = g.manager->Owner()->AddComponent<RaceFlow>();
  flow->manager = g.manager.get();
  flow->session = game.session;
  flow->game = game.screen;
  flow->findGame = main.findGame;
  flow->waiting = game.waiting;
  // The handler keeps a checked reference, since the button may outlive the game screen.
  host::Ref<vornix::screens::GameScreen> screen(game.screen);
  main.race->onClick += [screen] {
    if (screen) screen->FindRace();
  };
}

}  // namespace brainory
