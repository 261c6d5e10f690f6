// SPDX-License-Identifier: MIT
#pragma once
// Games against bots on the game's own scene: the quick game from the main page through its
// imitated search, the bot service that plays it, and the moves the bots hand to the screen.
#include <string>
#include <vector>

#include "app/startup/manager.h"
#include "core/game/bot_service.h"
#include "core/screens/players_row.h"
#include "tests/app/scene/game_play_fixture.h"

namespace app_test {

using vornix::AvatarMark;
using vornix::game::BotService;
using vornix::multiplayer::MessageGameMove;

class BotGameScene : public GamePlay {
 protected:
  struct Move {
    std::string sender;
    MessageGameMove move;
    double at;  // seconds of play since the fixture was built
  };
  std::vector<Move> moves;
  double played = 0;

  void SetUp() override {
    GamePlay::SetUp();
    Session().OnRemotePlayerMove += [this](int, std::string sender, MessageGameMove move) {
      moves.push_back({sender, move, played});
    };
  }

  BotService& Bots() { return *vornix::DependencyService::GetInstance<BotService>(); }
  static double SearchStep() { return brainory::Manager::ImitationStepSeconds(); }
  vornix::PlayersRow& Row() { return *scene.players; }
  vornix::PlayerAvatar* Avatar(std::size_t index) {
    return Row().avatars && index < Row().avatars->size() ? (*Row().avatars)[index].get() : nullptr;
  }
  vornix::PlayerAvatar* AvatarOf(const std::string& id) {
    if (Row().avatars)
      for (auto& a : *Row().avatars)
        if (a && a->user && a->user->id() == id) return a.get();
    return nullptr;
  }
  std::string LocalId() { return Session().MyProfile()->id(); }

  // Frames of play, counted into `played`.
  void Play(double seconds) {
    for (double t = 0; t < seconds; t += host->FrameSeconds()) {
      host->Frame();
      played += host->FrameSeconds();
    }
  }
  int MovesOf(const std::string& sender) {
    return static_cast<int>(std::count_if(moves.begin(), moves.end(), [&](const Move& m) { return m.sender == sender; }));
  }
  // From the main page's quick game through the imitated search to the first question.
  void QuickGame() {
    Click(names::kQuickGameButton);
    Play(2 * SearchStep() + 0.1);
    Settle();
    ASSERT_EQ(ActiveName(), names::kGame);
    ASSERT_TRUE(Session().isPlayWithBots);
  }
  // Answers the running question; frames until the next one runs (past a wait point too).
  void AnswerRound(bool right) {
    int index = Session().roundIndex();
    host->Click(AnswerPath(right));
    for (int i = 0; i < 3000 && !Session().IsGameEnd() && Session().roundIndex() == index; ++i) {
      if (Card().Waiting() && !Card().InTransition()) host->Click(names::kGameCardNext);
      Play(host->FrameSeconds());
    }
    Play(0.5);
  }
};

}  // namespace app_test
