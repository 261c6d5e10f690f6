#include "app/components/on_app_minimize_to_main_menu.h"

#include "core/content/save_load.h"
#include "core/screens/game_screen.h"
#include "core/ui/game_manager_base.h"

namespace brainory {

void OnAppMinimizeToMainMenu::OnApplicationFocus(bool focused) {
  Component::OnApplicationFocus(focused);
  if (!focused && vornix::SaveLoad::IsAndroid()) EndRunningGame();
}

void OnAppMinimizeToMainMenu::OnApplicationPause(bool paused) {
  Component::OnApplicationPause(paused);
  if (paused) EndRunningGame();
}

void OnAppMinimizeToMainMenu::EndRunningGame() {
  auto* m = manager.get();
  auto* screen = m ? vornix::FindScreen<vornix::screens::GameScreen>(*m) : nullptr;
  if (!screen || !screen->Active() || !screen->Owner()->ActiveInHierarchy()) return;
  if (screen->game && !screen->game->PAUSE()) screen->GameOver(vornix::game::GameOverType::FAIL);
}

}  // namespace brainory
