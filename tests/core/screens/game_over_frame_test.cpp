// SPDX-License-Identifier: MIT
// The game-over frame, the timer circle and the header over a stand-in game session.
#include <gtest/gtest.h>

#include "core/screens/game_over_frame.h"
#include "core/screens/game_screen_header.h"
#include "core/screens/timer_ring.h"
#include "core/ui/game_manager_base.h"
#include "tests/core/screens/quiz_fixture.h"

using vornix::game::GameOverType;
using vornix::screens::GameOverFrame;

namespace {

// What the frame reads of a finished game, set by each test.
class FinishedSession : public vornix::game::GameSession {
 public:
  // Stays null until a test calls Finished, which puts a new save here for the frame to read on
  // its next Show.
  std::shared_ptr<vornix::game::BrainoryGameSave> save;
  std::vector<std::shared_ptr<vornix::game::RemotePlayer>> players;
  std::shared_ptr<host::IUserProfile> me = std::make_shared<host::UserProfile>("Я", "me", false, host::UserState::Online);
  std::shared_ptr<vornix::game::BrainoryGameSave> GetGameSaveItem() const override { return save; }
  std::vector<std::shared_ptr<vornix::game::RemotePlayer>> Players() const override { return players; }
  std::shared_ptr<host::IUserProfile> MyProfile() const override { return me; }
};

// A scene with one game-over frame whose references are all set by hand. A test calls Init, then
// Finished to describe the result, then Show or ShowAni, and reads the texts, pictures and active
// flags straight after. Init is kept out of SetUp so that a test can first change the registered
// services or add components.
class GameOver : public quiz_test::QuizScene {
 protected:
  vornix::GameManagerBase* manager = nullptr;
  FinishedSession* session = nullptr;
  GameOverFrame* frame = nullptr;

  void SetUp() override {
    QuizScene::SetUp();
    host::Scene::BuildScope scope(host.GetScene());
    manager = host::GameObject::Create("Manager")->AddComponent<vornix::GameManagerBase>();
    auto* root = host::GameObject::Create("Screen_Game");
    root->Transform().sizeDelta = {1080, 1920};
    root->AddComponent<host::Canvas>();
    session = root->AddComponent<FinishedSession>();
    auto* f = host::GameObject::Create("GameOver", root);
    f->Transform().sizeDelta = {900, 1200};
    frame = f->AddComponent<GameOverFrame>();
    // The frame gets its game from this pointer, so later changes to session->save and
    // session->players reach it without setting the frame up again.
    frame->session = session;
    auto* cellObj = host::GameObject::Create("Result", f);
    quiz_test::AddStarCell(*cellObj);
    frame->cell = cellObj->GetComponent<vornix::screens::LevelCell>();
    frame->nextLevel = host::GameObject::Create("Next", f)->AddComponent<host::Button>();
    frame->repeatLevel = host::GameObject::Create("Repeat", f)->AddComponent<host::Button>();
    frame->resultPicture = host::GameObject::Create("Picture", f)->AddComponent<host::Image>();
    frame->winPicture = quiz_test::Picture("cup");
    frame->lossPictures = {quiz_test::Picture("sad"), quiz_test::Picture("cry")};
    auto* panel = host::GameObject::Create("Winners", f)->AddComponent<vornix::screens::WinnersPanel>();
    // Three places, while the bot game below has two players, so one row is left over and has to
    // be hidden.
    for (int i = 0; i < 3; ++i) {
      auto* b = host::GameObject::Create("Place " + std::to_string(i + 1), panel->Owner())->AddComponent<vornix::screens::WinnerRow>();
      b->Title = host::GameObject::Create("Name", b->Owner())->AddComponent<host::RichText>();
      b->Subtitle = host::GameObject::Create("Score", b->Owner())->AddComponent<host::RichText>();
      panel->Buttons.emplace_back(b);
    }
    frame->winnersPanel = panel;
  }
  void Init() {
    host.Frame();
    manager->Initialize();
  }

  // Replaces the whole save, so nothing from an earlier call in the same test carries over. Both
  // category and level are zero-based indices, and category must be one of the fixture's three, 0
  // to 2. The session's player list is not touched.
  void Finished(int category, int level, GameOverType result, int stars, int score, bool withBots = false) {
    session->save = std::make_shared<vornix::game::BrainoryGameSave>();
    session->save->taxonomy = taxonomy->items[static_cast<std::size_t>(category)];
    session->save->LevelIndex = level;
    session->save->Result = result;
    session->save->Stars = stars;
    session->save->Score = score;
    session->save->IsPlayWithBot = withBots;
  }
  bool Shown(host::Component* c) { return c->Owner()->ActiveSelf(); }
  std::string Title() { return frame->cell->title->text; }
  std::string Subtitle() { return frame->cell->subtitle->PlainText(); }
};

}  // namespace

TEST_F(GameOver, AWonLevelOffersTheNextLevelOnlyWhenOneExists) {
  Init();
  Finished(0, 4, GameOverType::COMPLETE, 2, 7300);
  // No frame runs between this call and the checks, so ShowAni must have set texts, stars and
  // buttons by the time it returns, just as Show does.
  frame->ShowAni();
  EXPECT_EQ(Title(), "Победа");
  EXPECT_EQ(Subtitle(), "очки 7300 \nПродолжайте в том же духе!");
  EXPECT_EQ(quiz_test::StarsOf(*frame->cell), "**.");
  EXPECT_TRUE(frame->nextLevel->interactable);
  EXPECT_TRUE(Shown(frame->nextLevel.get()) && Shown(frame->repeatLevel.get()));
  EXPECT_FALSE(Shown(frame->winnersPanel.get()));
  EXPECT_EQ(frame->resultPicture->sprite->name, "cup");

  Finished(2, 11, GameOverType::COMPLETE, 3, 11000);  // the last level of the last category
  frame->Show();
  EXPECT_EQ(Title(), "Победа");
  // After the very last level the button is still shown but cannot be pressed. Only the bot game
  // hides it.
  EXPECT_FALSE(frame->nextLevel->interactable);
  EXPECT_TRUE(Shown(frame->nextLevel.get()));
}

TEST_F(GameOver, ALostLevelShowsAFailPictureAndNoNextLevel) {
  Init();
  // A lost game can still carry a star, and the cell shows it: one star gives "*..".
  Finished(0, 0, GameOverType::FAIL, 1, 1200);
  frame->Show();
  EXPECT_EQ(Title(), "Вы проиграли");
  EXPECT_EQ(Subtitle(), "очки 1200 \nПопробуйте еще!");
  EXPECT_EQ(quiz_test::StarsOf(*frame->cell), "*..");
  EXPECT_FALSE(frame->nextLevel->interactable);
  EXPECT_TRUE(Shown(frame->repeatLevel.get()));
  std::string picture = frame->resultPicture->sprite->name;
  // Either loss picture passes, so the check does not depend on which of the two the frame takes.
  EXPECT_TRUE(picture == "sad" || picture == "cry") << picture;
}

TEST_F(GameOver, ABotGameRanksThePlayersAndTheFirstOneWins) {
  Init();
  Finished(0, 0, GameOverType::COMPLETE, 3, 9000, true);
  // Makes a player with one move for each score. The panel shows the sum of the moves, so {900,
  // 900} is expected as "1800".
  auto player = [](int id, std::string name, std::string profileId, std::vector<int> scores) {
    auto p = std::make_shared<vornix::game::RemotePlayer>(
        id, profileId, std::make_shared<host::UserProfile>(name, profileId, false, host::UserState::Online));
    for (int s : scores) p->moves.push_back({0, true, 0, s, {}});
    return p;
  };
  // The players are passed in losing order, 900 + 700 = 1600 before 900 + 900 = 1800, so the panel
  // has to sort them. The id "me" equals that of the session's MyProfile, which marks the first
  // one as the local player.
  session->players = {player(0, "Я", "me", {900, 700}), player(1, "bot-17", "b17", {900, 900})};
  frame->Show();
  EXPECT_EQ(Title(), "Вы проиграли");  // the opponent scored more, whatever the result
  auto& places = frame->winnersPanel->Buttons;
  EXPECT_EQ(places[0]->Title->text, "bot-17");
  EXPECT_EQ(places[0]->Subtitle->text, "1800");
  EXPECT_EQ(places[1]->Title->text, "Я");
  // With two players the third row has nobody to show and is switched off.
  EXPECT_FALSE(Shown(places[2].get()));
  EXPECT_TRUE(Shown(frame->winnersPanel.get()));
  // The negated "or" demands that all three are hidden: a bot game shows the winners panel in
  // place of the picture and the buttons.
  EXPECT_FALSE(Shown(frame->nextLevel.get()) || Shown(frame->repeatLevel.get()) || Shown(frame->resultPicture.get()));
}

TEST_F(GameOver, MissingServicesAreLoggedAndNoNextLevelIsOffered) {
  {
    // This capture ends with the block, before Init runs, so the error expected below is recorded
    // by the fixture's own log.
    host::LogCapture quiet;
    vornix::DependencyService::Cleanup();
  }
  Init();
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Game > DependencyService > QTaxonomyPack not Found!"));
  // The fixture still holds the taxonomy through its own pointer, so the save gets a real category
  // although the registry is empty.
  Finished(0, 0, GameOverType::COMPLETE, 3, 9000);
  frame->Show();
  EXPECT_EQ(Title(), "Победа");
  EXPECT_FALSE(frame->nextLevel->interactable);
}

// Green and blue stay at 1 up to a fill of 0.6 and then fall in a straight line to 0 at a fill of
// 1. A fill of 0.8 is halfway through that stretch, (0.8 - 0.6) / 0.4 = 0.5, which leaves green at
// 1 - 0.5 = 0.5.
TEST(TimerCircle, TheDiscTurnsRedOverTheLastFortyPercent) {
  host::headless::HeadlessHost host;
  auto* timer = host::GameObject::Create("Timer")->AddComponent<vornix::screens::TimerRing>();
  timer->textTime = host::GameObject::Create("Text", timer->Owner())->AddComponent<host::Text>();
  timer->disc = timer->Owner()->AddComponent<host::Image>();
  timer->ring = host::GameObject::Create("Ring", timer->Owner())->AddComponent<host::Image>();
  struct Case {
    float fill, green;
  };
  for (auto c : {Case{0, 1}, Case{0.59f, 1}, Case{0.8f, 0.5f}, Case{1, 0}}) {
    timer->Set("7", c.fill);
    // Green comes from float arithmetic and is compared with a tolerance. Blue must equal it
    // exactly, since both channels are meant to carry the same value.
    EXPECT_NEAR(timer->disc->color.g, c.green, 1e-5) << c.fill;
    EXPECT_EQ(timer->disc->color.b, timer->disc->color.g);
    EXPECT_EQ(timer->ring->fillAmount, c.fill);
  }
  // With the flag off the colour must be left alone. A fill of 0.9 would otherwise bring green
  // down to about 0.25, so a disc that is still white shows that the flag was respected.
  timer->redWhenTimeRunsOut = false;
  timer->disc->color = host::Color::White();
  timer->SetTime(host::TimeSpan::FromSeconds(12.6), 0.9f);
  EXPECT_EQ(timer->disc->color, host::Color::White());
  // 12.6 seconds are shown as 13, so the fraction is not simply cut off.
  EXPECT_EQ(timer->textTime->text, "13");
  timer->ring = nullptr;  // a missing ring is skipped
  timer->Set("0", 0);
}

TEST_F(GameOver, TheHeaderFollowsTheLatestGamesHeartsAndQuestionNumber) {
  // The header sits on the same object as the session and is added before Init, so it is in place
  // when the first game is announced through OnInitGame.
  auto* header = session->Owner()->AddComponent<vornix::screens::GameScreenHeader>();
  header->hearts = host::GameObject::Create("Hearts", session->Owner())->AddComponent<host::Text>();
  header->questionCount = host::GameObject::Create("Count", session->Owner())->AddComponent<host::Text>();
  header->coins = host::GameObject::Create("Coins", session->Owner())->AddComponent<host::Text>();
  Init();
  // Starts a game over category 0 and hands it to the session. The count is written into the
  // shared taxonomy item, so play(5) also changes the category object that the first game was
  // given.
  auto play = [&](int count) {
    auto game = std::make_shared<vornix::game::QuizGame>(questions);
    game->AutostartNextRound(false);  // the session paces the rounds
    auto category = taxonomy->items[0];
    category->qcount = count;
    game->GameInit(category);
    session->OnInitGame(game);
    return game;
  };
  auto old = play(10);
  EXPECT_EQ(header->hearts->text, "3");
  // Until GameStart there is no current question, and the header shows a bare "0" without the
  // total.
  EXPECT_EQ(header->questionCount->text, "0");
  old->GameStart();
  EXPECT_EQ(header->questionCount->text, "1/10");
  // The last answer serves as a wrong one: giving it takes the hearts from 3 to 2.
  auto wrong = old->CurrentQuestion()->answers.back();
  old->PlayerGiveAnswer(wrong);
  // Autostart is off, so the next question comes only with this call, which moves the header from
  // "1/10" to "2/10".
  old->NextRound();
  EXPECT_EQ(header->hearts->text, "2");
  EXPECT_EQ(header->questionCount->text, "2/10");
  EXPECT_EQ(header->coins->text, "0");

  auto next = play(5);
  old->PlayerGiveAnswer(old->CurrentQuestion()->answers.back());  // the old game no longer reaches it
  // The new game starts with three hearts. If the header still listened to the old game, the wrong
  // answer just given there would have changed this number.
  EXPECT_EQ(header->hearts->text, "3");
  next->GameStart();
  EXPECT_EQ(header->questionCount->text, "1/5");
}
