// SPDX-License-Identifier: MIT
// The players' row on the game screen: hidden in a game alone; in a bot game every player in
// number order, the local one highlighted, the mark of the question by icon and colour, the
// trail of points, the marks of answers given ahead a second into the round, a time-out, a move
// from nobody in the row.
#include <gtest/gtest.h>

#include "app/components/game_players_row.h"
#include "core/ui/scene_helpers.h"
#include <set>
#include "tests/app/scene/bot_game_fixture.h"

using namespace app_test;
using State = AvatarMark;

namespace {

class AvatarRow : public BotGameScene {
 protected:
  // A bot game of the local player and two bots whose moves the test makes.
  void TwoBots(int time = 30) {
    std::shared_ptr<vornix::TaxonomyItem> item;
    for (auto& t : scene.manager->globalStore->taxonomy->items)
      if (t->name == "География") item = std::make_shared<vornix::TaxonomyItem>(*t);
    item->qcount = 6;
    item->hearts = 0;
    item->time = time;
    Nav().PushScreen(names::kGame, true);
    Session().SetInputKind(vornix::game::InputKind::Text);
    Session().InitGame(item, 0);
    Session().isPlayWithBots = true;
    Session().AssignRemotePlayers({std::make_shared<host::UserProfile>("Бот А", "bot-a", false, host::UserState::Online),
                                     std::make_shared<host::UserProfile>("Бот Б", "bot-b", false, host::UserState::Online)},
                                    true);
    Session().StartGame();
    Settle();
  }
  void BotMoves(const std::string& id, bool right) {
    Session().RemotePlayerMove(id, MessageGameMove{1, right, 2, 500, host::TimeSpan::FromSeconds(3)});
  }
  // The trail as drawn: one point per child of the panel, "+" in the right colour, "-" in the wrong.
  std::string Trail(vornix::PlayerAvatar* avatar) {
    std::string out;
    for (auto* point : vornix::SceneHelpers::Children<host::Image>(avatar->trail.get()))
      out += point->color == avatar->pointRightColor && point->sprite == avatar->pointRightSprite ? '+'
             : point->color == avatar->pointWrongColor && point->sprite == avatar->pointWrongSprite ? '-'
                                                                                                            : '?';
    return out;
  }
  // The mark as drawn: none, or its icon and colour.
  std::string Mark(vornix::PlayerAvatar* avatar) {
    auto* icon = avatar->stateIcon.get();
    if (!icon->Owner()->ActiveSelf()) return "none";
    if (icon->sprite == avatar->positiveIcon && icon->color == avatar->positiveColor) return "right";
    if (icon->sprite == avatar->negativeIcon && icon->color == avatar->negativeColor) return "wrong";
    return "?";
  }
};

}  // namespace

TEST_F(AvatarRow, AGameAloneHidesTheRowAndBuildsNothingEvenAfterABotGame) {
  StartCustom("География", 2, 3, 30, 5);
  EXPECT_FALSE(host->IsShown(names::kGamePlayers));
  EXPECT_FALSE(Row().avatars.has_value());
  TwoBots();
  EXPECT_TRUE(host->IsShown(names::kGamePlayers));
  Click(names::kGameBack);
  StartCustom("География", 2, 3, 30, 5);
  EXPECT_FALSE(host->IsShown(names::kGamePlayers));
  BotMoves("bot-a", true);  // a stray move into the game alone draws nothing
  EXPECT_FALSE(host->IsShown(names::kGamePlayers));
}

TEST_F(AvatarRow, TheQuickGameShowsFivePlayersInNumberOrderWithPicturesAndTheLocalOneHighlighted) {
  QuickGame();
  ASSERT_TRUE(host->IsShown(names::kGamePlayers));
  auto players = Session().PlayerProfiles();
  ASSERT_EQ(players.size(), 5u);
  ASSERT_EQ(Row().avatars->size(), 5u);
  std::set<const host::Sprite*> pictures;
  for (std::size_t i = 0; i < 5; ++i) {
    auto* avatar = Avatar(i);
    EXPECT_EQ(avatar->user->id(), players[i]->id()) << i;
    EXPECT_EQ(avatar->username->text, vornix::PlayerAvatar::ShortName(players[i]->userName()));
    bool local = players[i]->id() == LocalId();
    EXPECT_EQ(avatar->playerHighlight->Owner()->ActiveSelf(), local) << i;
    EXPECT_EQ(Mark(avatar), "none");
    EXPECT_EQ(Trail(avatar), "");
    if (!local) {
      ASSERT_NE(players[i]->image(), nullptr);
      EXPECT_EQ(avatar->avatar->sprite, players[i]->image());
      pictures.insert(players[i]->image().get());
    }
  }
  EXPECT_EQ(pictures.size(), 4u) << "each bot its own picture";
}

TEST_F(AvatarRow, MovesAndAnswersMarkTheirAvatarsAndTheirTrailsAnAnswerGivenAheadShowsASecondIntoItsRound) {
  TwoBots();
  auto *me = AvatarOf(LocalId()), *a = AvatarOf("bot-a"), *b = AvatarOf("bot-b");
  ASSERT_TRUE(me && a && b);
  BotMoves("bot-a", false);
  BotMoves("bot-b", true);
  EXPECT_EQ(Mark(a), "wrong");
  EXPECT_EQ(Mark(b), "right");
  EXPECT_EQ(Mark(me), "none");
  EXPECT_NE(a->negativeIcon, a->positiveIcon) << "told apart by icon, not colour alone";
  BotMoves("bot-b", false);  // the second question, ahead of the local player
  EXPECT_EQ(Mark(b), "wrong");

  // The local player's right answer; then the frames up to the second round's start.
  int index = Session().roundIndex();
  host->Click(AnswerPath(true));
  EXPECT_EQ(Mark(me), "right");
  while (Session().roundIndex() == index) {
    if (Card().Waiting() && !Card().InTransition()) host->Click(names::kGameCardNext);
    Play(host->FrameSeconds());
  }
  EXPECT_EQ(Mark(me), "none") << "every mark is cleared as the round starts";
  EXPECT_EQ(Mark(a), "none");
  EXPECT_EQ(Mark(b), "none");
  Play(0.9);
  EXPECT_EQ(Mark(b), "none") << "not yet a second";
  Play(0.2);
  EXPECT_EQ(Mark(b), "wrong") << "its answer to this question";
  EXPECT_EQ(Mark(a), "none") << "no answer to this question yet";
  Settle();
  host->Click(AnswerPath(false));
  host->Frame();
  EXPECT_EQ(Mark(me), "wrong");
  host->Frame();
  EXPECT_EQ(Trail(me), "+-");
  EXPECT_EQ(Trail(a), "-");
  EXPECT_EQ(Trail(b), "+-");

  // Hidden and shown again, the trails keep their points.
  Row().HideTrails();
  EXPECT_EQ(b->trail->Transform().localScale.x, 0);
  Row().ShowTrails();
  EXPECT_EQ(b->trail->Transform().localScale.x, 1);
  EXPECT_EQ(Trail(b), "+-");
}

TEST_F(AvatarRow, ATimeOutTurnsTheLocalAvatarWrongWithAWrongPoint) {
  TwoBots(5);
  Play(5.5);
  ASSERT_EQ(Game().rounds[0]->answerResult, AnswerResult::TIMEOUT);
  host->Frame();
  EXPECT_EQ(Mark(AvatarOf(LocalId())), "wrong");
  EXPECT_EQ(Trail(AvatarOf(LocalId())), "-");
}

TEST_F(AvatarRow, AMoveFromSomeoneOutsideTheRowIsLoggedAndChangesNothing) {
  TwoBots();
  log.Clear();
  Session().OnRemotePlayerMove(7, "stranger", MessageGameMove{1, true, 2, 500, host::TimeSpan::FromSeconds(3)});
  host->Frame();
  EXPECT_TRUE(log.Contains("Cannot find player Ava: playerId=7"));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Mark(Avatar(i)), "none") << i;
    EXPECT_EQ(Trail(Avatar(i)), "") << i;
  }
}

// The game layer's row marks a race's answers given ahead at once and a bot game's only as
// their moves come; its row has no pictures and highlights the local player alone.
TEST_F(AvatarRow, TheGameLayersRowMarksAtOnceInARaceOnly) {
  auto* own = host->Find(names::kGame)->AddComponent<brainory::GamePlayersRow>();
  own->panel = Row().panel;
  own->session = &Session();
  own->avatarTemplate = Row().avatarTemplate;
  own->Awake();  // subscribes now that it has its session
  host::Destroy(scene.players.get());
  host->Frame();
  for (bool race : {false, true}) {
    TwoBots();
    Session().isMultiplayer = race;
    Session().isPlayWithBots = !race;
    ASSERT_EQ(own->avatars->size(), 3u);
    BotMoves("bot-a", false);
    BotMoves("bot-b", true);
    BotMoves("bot-b", false);
    AnswerRound(true);  // the next round has run for half a second
    auto *a = own->GetAvatar("Бот А"), *b = own->GetAvatar("Бот Б");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Mark(b), "wrong") << race;
    EXPECT_EQ(Mark(a), race ? "none" : "wrong") << "a race's marks are the round's at once, a bot game's are the last moves'";
    EXPECT_EQ(Mark(own->GetAvatar(Session().MyProfile()->userName())), "none");
    int highlighted = 0;
    for (auto& a : *own->avatars) highlighted += a->playerHighlight->Owner()->ActiveSelf();
    EXPECT_EQ(highlighted, 1);
    EXPECT_TRUE(own->GetAvatar(Session().MyProfile()->userName())->playerHighlight->Owner()->ActiveSelf());
    Click(names::kGameBack);
  }
}
