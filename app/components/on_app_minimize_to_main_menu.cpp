// SPDX-License-Identifier: MIT
#include "app/components/on_app_minimize_to_main_menu.h"

#include "core/content/save_load.h"

namespace brainory {

// Routes loss of focus (on Android only) and pausing (on any platform) to EndRunningGame, which
// fails the session's game. It acts only while the game screen is active, its object is active in
// the hierarchy and the game is not paused.
void OnAppMinimizeToMainMenu::OnApplicationFocus(bool focused) {
  Component::OnApplicationFocus(focused);
  if (!focused && vornix::SaveLoad::IsAndroid()) EndRunningGame();
}

void OnAppMinimizeToMainMenu::OnApplicationPause(bool paused) {
  Component::OnApplicationPause(paused);
  if (paused) EndRunningGame();
}

void OnAppMinimizeToMainMenu::EndRunningGame() {
  auto* screen = gameScreen.get();
  if (!screen || !screen->Active() || !screen->Owner()->ActiveInHierarchy()) return;
  auto* session = screen->session.get();
  if (session && session->game && !session->game->PAUSE()) session->GameOver(vornix::game::GameOverType::FAIL);
}

}  // namespace brainory
