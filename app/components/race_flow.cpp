// SPDX-License-Identifier: MIT
#include "app/components/race_flow.h"

#include "core/multiplayer/race_manager.h"
#include "core/ui/screen_navigator.h"
#include "host/base/log.h"

namespace brainory {

using vornix::game::GameOverType;

void RaceFlow::Awake() {
  Component::Awake();
  Subscribe(vornix::multiplayer::RaceManager::OnRaceSetupFailed, [this] { BackToMainPage(); });
  auto* screen = game.get();
  auto* race = session.get();
  if (!screen || !race) {
    host::Log::Error("RaceFlow: no game screen or session");
    return;
  }
  Subscribe(race->AfterGameStart, [this] {
    HideFindGame();
    ShowWaiting(false);
  });
  Subscribe(race->OnWaitForOthers, [this] { ShowWaiting(true); });
  Subscribe(race->OnWaitOver, [this] { ShowWaiting(false); });
  Subscribe(race->AfterGameOver, [this] { GameOver(); });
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
  auto* race = session.get();
  if (!race || !race->isMultiplayer || !race->game || !race->race) return;
  // Everyone ends together after the last wait, and the room stays for a peer a moment behind. A
  // game that ends before (the app went away, the player left, the others did) leaves the room,
  // so the others end at once instead of waiting for this player.
  if (race->game->GameOverResult != GameOverType::COMPLETE) race->LeaveRace();
}

void RaceFlow::GameScreenLeft() {
  auto* race = session.get();
  if (race && race->isMultiplayer && race->IsGameStart() && !race->IsGameEnd()) {
    host::Log::Info("RaceFlow: the player left the race");
    race->GameOver(GameOverType::FAIL);
  }
}

}  // namespace brainory
