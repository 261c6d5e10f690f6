/*
 * Connects the main page's race button to the game screen, so that a click starts a multiplayer
 * game, and gives a RaceFlow on the manager's object the pieces it works with.
 */
#include "app/components/race_flow.h"
#include "app/scene/game_scene.h"

namespace brainory {

void AddRace(GameScene& g, const screens::MainScreen& main, const screens::GameScreen& game) {
  game.screen->frame_findGame = main.findGame;
  auto* flow = g.manager->Owner()->AddComponent<RaceFlow>();
  flow->manager = g.manager.get();
  flow->game = game.screen;
  flow->findGame = main.findGame;
  flow->waiting = game.waiting;
  host::Ref<vornix::quiz::QS_Screen_QuizGame_v1> screen(game.screen);
  main.race->onClick += [screen] {
    if (screen) screen->StartMultiplayerGame();
  };
}

}  // namespace brainory
