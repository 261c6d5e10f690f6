#include "app/components/race_flow.h"

#include "core/ui/q_navigator.h"
#include "host/base/log.h"

namespace brainory {

using vornix::game::EGameOverType;

void RaceFlow::Awake() {
  Component::Awake();
  Subscribe(vornix::multiplayer::RaceManager::eOnRaceSetupFailed, [this] { BackToMainPage(); });
  auto* screen = game.get();
  if (!screen) {
    host::Log::Error("RaceFlow: no game screen");
    return;
  }
  Subscribe(screen->OnGameStart2, [this] {
    HideFindGame();
    ShowWaiting(false);
  });
  Subscribe(screen->OnMPWaitOthers2, [this] { ShowWaiting(true); });
  Subscribe(screen->OnMPWaitOthersSuccess2, [this] { ShowWaiting(false); });
  Subscribe(screen->OnGameOver2, [this] { GameOver(); });
  Subscribe(screen->OnHide, [this] { GameScreenLeft(); });
}

void RaceFlow::HideFindGame() {
  if (auto* frame = findGame.get(); frame && frame->Owner()->ActiveSelf()) frame->FrameHideAni();
}

void RaceFlow::ShowWaiting(bool shown) {
  if (auto* sign = waiting.get()) sign->SetActive(shown);
}

void RaceFlow::BackToMainPage() {
  HideFindGame();
  auto* m = manager.get();
  auto* nav = m ? m->Navigator() : nullptr;
  if (!nav || !m->MainPage || nav->ActiveScreen() == m->MainPage.get()) return;
  m->NavigatorHistoryClear();
  nav->PushScreen(m->MainPage.get(), true);
}

void RaceFlow::GameOver() {
  ShowWaiting(false);
  auto* screen = game.get();
  if (!screen || !screen->IsMultiplayer || !screen->game || !screen->raceManager) return;
  // Everyone ends together after the last wait, and the room stays for a peer a moment behind. A
  // game that ends before (the app went away, the player left, the others did) leaves the room,
  // so the others end at once instead of waiting for this player.
  if (screen->game->GameOverResult != EGameOverType::COMPLETE) screen->raceManager->CleanUp();
}

void RaceFlow::GameScreenLeft() {
  auto* screen = game.get();
  if (screen && screen->IsMultiplayer && screen->IsGameStart() && !screen->IsGameEnd()) {
    host::Log::Info("RaceFlow: the player left the race");
    screen->GameOver(EGameOverType::FAIL);
  }
}

}  // namespace brainory
