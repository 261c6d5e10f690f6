#include "app/components/race_flow.h"

#include "core/ui/screen_navigator.h"
#include "host/base/log.h"

namespace brainory {

using vornix::game::GameOverType;

void RaceFlow::Awake() {
  Component::Awake();
  Subscribe(vornix::multiplayer::RaceManager::OnRaceSetupFailed, [this] { BackToMainPage(); });
  auto* screen = game.get();
  if (!screen) {
    host::Log::Error("RaceFlow: no game screen");
    return;
  }
  Subscribe(screen->AfterGameStart, [this] {
    HideFindGame();
    ShowWaiting(false);
  });
  Subscribe(screen->OnWaitForOthers, [this] { ShowWaiting(true); });
  Subscribe(screen->OnWaitOver, [this] { ShowWaiting(false); });
  Subscribe(screen->AfterGameOver, [this] { GameOver(); });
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
  if (!nav || !m->mainPage || nav->ActiveScreen() == m->mainPage.get()) return;
  m->NavigatorHistoryClear();
  nav->PushScreen(m->mainPage.get(), true);
}

void RaceFlow::GameOver() {
  ShowWaiting(false);
  auto* screen = game.get();
  if (!screen || !screen->IsMultiplayer || !screen->game || !screen->raceManager) return;
  // Everyone ends together after the last wait, and the room stays for a peer a moment behind. A
  // game that ends before (the app went away, the player left, the others did) leaves the room,
  // so the others end at once instead of waiting for this player.
  if (screen->game->GameOverResult != GameOverType::COMPLETE) screen->raceManager->CleanUp();
}

void RaceFlow::GameScreenLeft() {
  auto* screen = game.get();
  if (screen && screen->IsMultiplayer && screen->IsGameStart() && !screen->IsGameEnd()) {
    host::Log::Info("RaceFlow: the player left the race");
    screen->GameOver(GameOverType::FAIL);
  }
}

}  // namespace brainory
