// SPDX-License-Identifier: MIT
#include "core/screens/game_over_frame.h"

#include <algorithm>

#include "core/services/dependency_service.h"
#include "core/services/language.h"
#include "host/base/log.h"
#include "host/base/random.h"

namespace vornix::screens {

namespace {

// Switches the widget's whole object, not just the component; an unset widget is skipped, so Fill
// can pass its optional Refs unchecked.
void SetShown(host::Component* c, bool shown) {
  if (c && c->Owner()) c->Owner()->SetActive(shown);
}

std::string ScoreText(int score, const char* cheerKey) { return Tr("gameover.score", score, Tr(cheerKey)); }

}  // namespace

void GameOverFrame::ManagerLoaded(GameManager* m) {
  manager = m;
  taxonomyPack = DependencyService::GetInstance<TaxonomyPack>();
  // Without the pack the level system is not looked up at all. Fill needs both to enable the
  // next-level button, so that button then stays not interactable.
  if (!taxonomyPack) {
    host::Log::Error("Game > DependencyService > QTaxonomyPack not Found!");
    return;
  }
  levelOpenSystem = DependencyService::GetInstance<game::LevelOpenSystem>();
  if (!levelOpenSystem) host::Log::Error("Game > DependencyService > QLevelOpenSystem not Found!");
}

void GameOverFrame::FrameShow(SlideDirection direction, float moveDurationMillis) {
  // The base show runs first, so the frame still appears when there is no session; it then keeps
  // whatever its widgets held before.
  Frame::FrameShow(direction, moveDurationMillis);
  auto* game = session.get();
  if (!game) {
    host::Log::Error("GameOverFrame: no game session to read the result from");
    return;
  }
  Fill(*game);
}

void GameOverFrame::Fill(const game::GameSession& game) {
  auto item = game.GetGameSaveItem();
  if (!item) {
    host::Log::Error("GameOverFrame: the game session has no finished game");
    return;
  }
  // The stored result decides a single-player game. With two or more ranked players it is replaced
  // below by whether the local player came first.
  bool won = item->Result == game::GameOverType::COMPLETE;
  bool together = item->IsMultiplayer || item->IsPlayWithBot;

  if (together) {
    auto players = game.Players();
    // Null entries must go before the sort, because its comparison dereferences both sides.
    std::erase(players, nullptr);
    // Highest score first. Players with equal scores keep the order the session gave them, so in a
    // tie for the top the earlier one takes first place.
    std::stable_sort(players.begin(), players.end(),
                     [](const auto& a, const auto& b) { return a->ScoreSum() > b->ScoreSum(); });
    if (players.size() >= 2) {
      auto me = game.MyProfile();
      auto first = players.front()->profile;
      // Compared by profile id; when either profile is missing the local player does not count as
      // the winner.
      won = me && first && me->id() == first->id();
      auto* panel = winnersPanel.get();
      // Only the three rows are filled, however many players there are. With two players, places 0
      // and 1 are filled and the row at place 2 is hidden.
      for (std::size_t place = 0; place < 3; ++place) {
        WinnerRow* button = panel && place < panel->Buttons.size() ? panel->Buttons[place].get() : nullptr;
        if (!button) continue;
        if (place < players.size()) {
          SetShown(button, true);
          auto& p = players[place];
          if (auto* t = button->Title.get()) t->SetText(p->profile ? p->profile->userName() : std::string());
          if (auto* t = button->Subtitle.get()) t->SetText(std::to_string(p->ScoreSum()));
        } else {
          SetShown(button, false);
        }
      }
    }
  }

  if (auto* c = cell.get()) {
    std::string title = Tr(won ? kWonTitle : kLostTitle);
    // Only the title changes for a disconnected game; the cheer beside the score still follows
    // won.
    if (item->Result == game::GameOverType::DISCONNECTED) title = Tr(kDisconnectedTitle);
    c->Set(title, item->Stars, ScoreText(item->Score, won ? "gameover.cheer.won" : "gameover.cheer.lost"));
  }
  if (auto* next = nextLevel.get()) {
    // The order of the tests matters: the pointers are checked before they are dereferenced in the
    // call. A lost game never offers the next level.
    next->interactable = won && levelOpenSystem && taxonomyPack && item->taxonomy &&
                         levelOpenSystem->NextLevelExist(*item->taxonomy, item->LevelIndex, *taxonomyPack);
  }
  SetShown(nextLevel.get(), !together);
  SetShown(repeatLevel.get(), !together);
  SetShown(winnersPanel.get(), together);
  SetShown(shareResult.get(), true);

  if (auto* picture = resultPicture.get()) {
    SetShown(picture, !together);
    if (!together) {
      // A loss draws one of its pictures at random; with none configured, the sprite already in
      // place stays.
      if (won)
        picture->sprite = winPicture;
      else if (!lossPictures.empty())
        picture->sprite = lossPictures[static_cast<std::size_t>(host::Random::Range(0, static_cast<int>(lossPictures.size())))];
    }
  }
}

}  // namespace vornix::screens
