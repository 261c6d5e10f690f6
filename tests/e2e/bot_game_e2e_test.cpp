// SPDX-License-Identifier: MIT
// The quick game played headless as a player would: "Быстрая игра" on the main page, the
// imitated search, ten questions against four bots with their waits after the third, sixth and
// ninth, the game-over frame with the three best in score order, and the game kept as a bot game.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/scene/bot_game_fixture.h"

using namespace app_test;
using vornix::multiplayer::GameStateKey;

TEST_F(BotGameScene, AQuickGameFromTheMainPageToItsWinnersAndItsSave) {
  ASSERT_EQ(ActiveName(), names::kMainPage);
  std::vector<std::string> searchTexts;
  auto text = [&] { return host->ShownText(names::kFindGameText).value_or("(hidden)"); };
  host->Click(names::kQuickGameButton);
  host->Frame();
  searchTexts.push_back(text());
  Play(SearchStep());
  searchTexts.push_back(text());
  Play(SearchStep());
  Settle();
  EXPECT_EQ(searchTexts, (std::vector<std::string>{"Поиск игры...", "Создание сессии"}));
  ASSERT_EQ(ActiveName(), names::kGame);
  EXPECT_FALSE(host->IsShown(names::kFindGame));
  ASSERT_EQ(Session().RemotePlayers().size(), 4u);

  // The local player's reports and signals on the bus, by the round they came in.
  std::vector<std::string> waits;
  Session().OnBotBus += [&](GameStateKey key, int, std::string sender) {
    if (sender == LocalId()) waits.push_back(vornix::multiplayer::ToString(key) + " " + std::to_string(Session().roundIndex() + 1));
  };
  // Bots at their own pace; the player answers two seconds into each round, every third wrong.
  for (int round = 0; round < 10 && !Session().IsGameEnd(); ++round) {
    ASSERT_EQ(Session().roundIndex(), round);
    EXPECT_EQ(host->ShownText(names::kGameQuestionCount), std::optional<std::string>(std::to_string(round + 1) + "/10"));
    Play(2);
    AnswerRound(round % 3 != 2);
  }
  ASSERT_TRUE(Session().IsGameEnd());
  EXPECT_EQ(waits, (std::vector<std::string>{"ReportSetAnswersAndWait 3", "ContinueGameAfterWait 3", "ReportSetAnswersAndWait 6",
                                             "ContinueGameAfterWait 6", "ReportSetAnswersAndWait 9", "ContinueGameAfterWait 9"}));
  // Each bot answered up to the last wait; the last question only if it was quicker than the player.
  for (auto& bot : Session().RemotePlayers()) {
    EXPECT_GE(bot->moves.size(), 9u) << bot->profile->userName();
    EXPECT_LE(bot->moves.size(), 10u) << bot->profile->userName();
  }
  EXPECT_TRUE(Bots().bots.empty());

  Settle();
  ASSERT_TRUE(GameOverShown());
  auto players = Session().Players();
  ASSERT_EQ(players.size(), 5u);
  std::stable_sort(players.begin(), players.end(), [](auto& a, auto& b) { return a->ScoreSum() > b->ScoreSum(); });
  std::string places = std::string(names::kGameOver) + "/Panel/Winners/Place ";
  for (int place = 1; place <= 3; ++place) {
    auto& p = players[static_cast<std::size_t>(place - 1)];
    EXPECT_EQ(host->ShownText(places + std::to_string(place) + "/Name"), std::optional<std::string>(p->profile->userName())) << place;
    EXPECT_EQ(host->ShownText(places + std::to_string(place) + "/Score"), std::optional<std::string>(std::to_string(p->ScoreSum()))) << place;
  }
  EXPECT_GT(players[0]->ScoreSum(), 0);
  bool won = players[0]->profile->id() == LocalId();
  EXPECT_EQ(GameOverTitle(), std::optional<std::string>(won ? "Победа" : "Вы проиграли"));

  auto saved = Saved();
  ASSERT_TRUE(saved);
  ASSERT_FALSE(saved->games.empty());
  auto& game = *saved->games.back();
  EXPECT_TRUE(game.IsPlayWithBot);
  EXPECT_FALSE(game.IsMultiplayer);
  EXPECT_EQ(game.rounds.size(), 10u);
  EXPECT_EQ(game.Variant, 2);
}
