/*
 * Turns the finished game into the result frame. ManagerLoaded must run first: it stores the
 * manager through which a show finds the game screen by name, and the services that decide on a
 * next level. FrameShow runs the base show and then Fill, which reads the save item, settles win
 * or loss and, for a race or bot game, ranks the players by score. The cheer and the next-level
 * button follow from that one decision, as does the title unless the game was disconnected.
 */
#include "core/quiz/frame_game_over.h"

#include <algorithm>

#include "core/services/dependency_service.h"
#include "core/services/q_language_service.h"
#include "core/ui/q_screen.h"
#include "host/base/log.h"
#include "host/base/random.h"

namespace vornix::quiz {

namespace {

void SetShown(host::Component* c, bool shown) {
  if (c && c->Owner()) c->Owner()->SetActive(shown);
}

std::string ScoreText(int score, const char* cheerKey) { return Tr("gameover.score", score, Tr(cheerKey)); }

}  // namespace

void FrameGameOver::ManagerLoaded(IGameManager* m) {
  manager = m;
  taxonomyPack = DependencyService::GetInstance<QTaxonomyPack>();
  if (!taxonomyPack) {
    host::Log::Error("Game > DependencyService > QTaxonomyPack not Found!");
    // Without the pack the level system is not looked up either, and Fill keeps the next-level
    // button disabled.
    return;
  }
  levelOpenSystem = DependencyService::GetInstance<game::QLevelOpenSystem>();
  if (!levelOpenSystem) host::Log::Error("Game > DependencyService > QLevelOpenSystem not Found!");
}

IQuizGameScreen* FrameGameOver::GameScreen() const {
  auto* m = manager.get();
  return m ? dynamic_cast<IQuizGameScreen*>(m->GetScreen(gameScreenName)) : nullptr;
}

void FrameGameOver::FrameShow(EScreenAni_direction direction, float moveDurationMillis) {
  QFrame::FrameShow(direction, moveDurationMillis);
  IQuizGameScreen* screen = GameScreen();
  if (!screen) {
    host::Log::Error("FrameGameOver: no game screen \"" + gameScreenName + "\" to read the result from");
    return;
  }
  Fill(*screen);
}

void FrameGameOver::Fill(IQuizGameScreen& screen) {
  auto item = screen.GetGameSaveItem();
  if (!item) {
    host::Log::Error("FrameGameOver: the game screen has no finished game");
    return;
  }
  bool won = item->Result == game::EGameOverType::COMPLETE;
  bool together = item->IsMultiplayer || item->IsPlayWithBot;

  if (together) {
    auto players = screen.AllPlayers2();
    std::erase(players, nullptr);
    // The highest sum comes first and equal sums keep the screen's player order, so 5, 8, 8
    // becomes 8, 8, 5 with the earlier 8 in front. Null players are erased beforehand because the
    // comparison reads through both pointers.
    std::stable_sort(players.begin(), players.end(),
                     [](const auto& a, const auto& b) { return a->ScoreSum() > b->ScoreSum(); });
    if (players.size() >= 2) {
      auto me = screen.m_MyUserProfile();
      auto first = players.front()->profile;
      // With two or more players the ranking replaces the save's own result; with fewer, won keeps
      // the value taken from Result.
      won = me && first && me->id() == first->id();
      auto* panel = winnersPanel.get();
      for (std::size_t place = 0; place < 3; ++place) {
        ButtonGold* button = panel && place < panel->Buttons.size() ? panel->Buttons[place].get() : nullptr;
        if (!button) continue;
        // With two players, places 0 and 1 are filled and the third button is hidden.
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
    if (item->Result == game::EGameOverType::DISCONNECTED) title = Tr(kDisconnectedTitle);
    c->Set(title, item->Stars, ScoreText(item->Score, won ? "gameover.cheer.won" : "gameover.cheer.lost"));
  }
  if (auto* next = nextLevel.get()) {
    // The pack and the taxonomy are tested first because the call dereferences both.
    next->interactable = won && levelOpenSystem && taxonomyPack && item->taxonomy &&
                         levelOpenSystem->NextLevelExist(*item->taxonomy, item->LevelIndex, *taxonomyPack);
  }
  SetShown(nextLevel.get(), !together);
  SetShown(repeatLevel.get(), !together);
  SetShown(winnersPanel.get(), together);
  SetShown(shareResult.get(), true);

  if (auto* picture = FailImage.get()) {
    SetShown(picture, !together);
    if (!together) {
      // On a loss with no failEmojis the picture keeps the sprite it already has.
      if (won)
        picture->sprite = onSimgleplayerWin;
      else if (!failEmojis.empty())
        picture->sprite = failEmojis[static_cast<std::size_t>(host::Random::Range(0, static_cast<int>(failEmojis.size())))];
    }
  }
}

}  // namespace vornix::quiz
