// SPDX-License-Identifier: MIT
// Whole games played by clicks through the game's scene, one per input, and a restart on the
// same persistent folder that finds the progress again.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/scene/game_play_fixture.h"

using namespace app_test;

namespace {

std::string StarsOf(host::GameObject* cell) {
  std::string out;
  for (auto& s : cell->GetComponent<vornix::screens::LevelCell>()->stars)
    out += s->sprite == cell->GetComponent<vornix::screens::LevelCell>()->star_active ? '*' : '.';
  return out;
}

bool Clickable(host::GameObject* cell) { return cell->GetComponent<host::Button>()->interactable; }

class Games : public GamePlay {
 protected:
  // Level 1 of the flags by pictures, every answer right at once.
  void WinFlagsByPictures() {
    OpenLevel("Флаги стран", InputKind::Pictures, 1);
    for (int round = 0; round < 15 && !Session().IsGameEnd(); ++round) AnswerByClick(true);
  }
};

}  // namespace

TEST_F(Games, PicturesWonWithThreeStarsOpenTheNextLevel) {
  WinFlagsByPictures();
  ASSERT_TRUE(Session().IsGameEnd());
  EXPECT_EQ(Game().GameOverResult, GameOverType::COMPLETE);
  EXPECT_EQ(GameOverTitle(), std::optional<std::string>("Победа"));
  auto saved = Saved();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->PlayedGames(), 1);
  EXPECT_EQ(saved->games[0]->Stars, 3);
  EXPECT_EQ(saved->games[0]->Variant, 0);
  EXPECT_EQ(saved->Score, saved->games[0]->Score);
  ASSERT_EQ(saved->m_levels.size(), 1u);
  EXPECT_EQ(saved->m_levels[0]->index, 0);
  for (auto& round : saved->games[0]->rounds) EXPECT_EQ(round->answerResult, AnswerResult::CORRECT_ANSWER);

  // "Дальше" plays the next level; the header's back leads to the levels, which show the stars.
  Click(names::kGameOverNext);
  EXPECT_FALSE(GameOverShown());
  EXPECT_EQ(Session().levelIndex, 1);
  EXPECT_EQ(host->ShownText(names::kGameQuestionCount), std::optional<std::string>("1/15"));
  Click(names::kGameBack);
  ASSERT_EQ(ActiveName(), names::kLevels);
  EXPECT_EQ(StarsOf(LevelCell(1)), "***");
  EXPECT_TRUE(Clickable(LevelCell(2)));
  EXPECT_FALSE(Clickable(LevelCell(3)));
  Click(LevelCell(2));
  EXPECT_EQ(ActiveName(), names::kGame);
  EXPECT_EQ(Session().levelIndex, 1);
}

TEST_F(Games, TextLostByHeartsFailsOpensNothingAndIsSaved) {
  OpenLevel("География", InputKind::Text, 1);
  for (int wrong = 1; wrong <= 3; ++wrong) {
    AnswerByClick(false);
    EXPECT_EQ(Hearts(), 3 - wrong);
  }
  ASSERT_TRUE(Session().IsGameEnd());
  EXPECT_EQ(Game().GameOverResult, GameOverType::FAIL);
  EXPECT_EQ(GameOverTitle(), std::optional<std::string>("Вы проиграли"));
  EXPECT_FALSE(scene.gameOver->nextLevel->interactable);
  EXPECT_TRUE(host->IsShown(std::string(names::kGameOverRepeat) + "/Caption"));
  auto saved = Saved();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->PlayedGames(), 1);
  EXPECT_EQ(saved->games[0]->Result, GameOverType::FAIL);
  EXPECT_EQ(saved->games[0]->Hearts, 0);
  EXPECT_TRUE(saved->m_levels.empty());

  // "Ещё раз": the same level again, hearts full.
  Click(names::kGameOverRepeat);
  EXPECT_FALSE(GameOverShown());
  EXPECT_EQ(Hearts(), 3);
  EXPECT_EQ(Session().roundIndex(), 0);
  EXPECT_EQ(Session().levelIndex, 0);
}

TEST_F(Games, LetterBoardAWrongWordCostsNoHeartThenTheGameIsCompleted) {
  OpenLevel("Столицы мира", InputKind::Letters, 1);
  std::u32string right = RightLetters();
  ASSERT_GE(right.size(), 2u);
  // The right letters turned round by one fill every slot with a wrong word.
  std::u32string wrong = right.substr(1) + right[0];
  ASSERT_NE(wrong, right);
  host->Audio().events.clear();
  for (char32_t letter : wrong) Click(PoolLetter(letter));
  EXPECT_EQ(Hearts(), 3);
  EXPECT_EQ(Session().roundIndex(), 0);
  EXPECT_FALSE(Session().Paused()) << "the round goes on";
  EXPECT_EQ(host->Audio().Played(), std::vector<std::string>(1, "incorrect")) << "a mark and a sound, nothing else";
  EXPECT_TRUE(host->IsShown(names::kGameWordMark));

  // Every letter given back, then the word spelled from the first slot.
  std::vector<int> slots = LetterSlots();
  for (auto it = slots.rbegin(); it != slots.rend(); ++it) Click(Slot(*it));
  EXPECT_TRUE(LetterSlots().size() == slots.size() && Input().slotBoard->selectorIndex == slots.front());
  SpellByClicks();
  EXPECT_EQ(Game().rounds[0]->answerResult, AnswerResult::CORRECT_ANSWER);
  for (int round = 1; round < 15 && !Session().IsGameEnd(); ++round) SpellByClicks();
  ASSERT_TRUE(Session().IsGameEnd());
  EXPECT_EQ(Game().GameOverResult, GameOverType::COMPLETE);
  EXPECT_EQ(Hearts(), 3);
  EXPECT_EQ(Saved()->games.at(0)->Variant, 1);
}

TEST_F(Games, TheProgressIsReadInOnePassAfterEachGame) {
  // Each chosen answer, right or wrong, is one of its question's answers, which the file writes
  // after it: the reader takes those references back in one pass, at a restart and after a
  // game played on the loaded progress.
  OpenLevel("Флаги стран", InputKind::Pictures, 1);
  AnswerByClick(false);
  while (!Session().IsGameEnd()) AnswerByClick(true);
  auto paths = vornix::nrbf::ThisThreadReadPaths();
  Start();
  EXPECT_EQ(vornix::nrbf::ThisThreadReadPaths().graph, paths.graph) << "a file of the start was read through the graph";
  auto loaded = scene.manager->userData();
  ASSERT_EQ(loaded->PlayedGames(), 1);
  auto& round = *loaded->games[0]->rounds[0];
  EXPECT_EQ(round.answerResult, AnswerResult::INCORRECT);
  auto& answers = round.question->answers;
  EXPECT_NE(std::find(answers.begin(), answers.end(), round.questionAnswer), answers.end());

  OpenLevel("Флаги стран", InputKind::Text, 1);
  while (!Session().IsGameEnd()) AnswerByClick(true);
  paths = vornix::nrbf::ThisThreadReadPaths();
  auto saved = Saved();
  EXPECT_EQ(vornix::nrbf::ThisThreadReadPaths().onePass, paths.onePass + 1);
  EXPECT_EQ(vornix::nrbf::ThisThreadReadPaths().graph, paths.graph);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->PlayedGames(), 2);
}

TEST_F(Games, ARestartFindsTheProgressTheStarsAndTheOpenedLevel) {
  WinFlagsByPictures();
  int score = scene.manager->userData()->Score;
  ASSERT_GT(score, 0);
  Click(names::kGameOverMenu);
  EXPECT_EQ(ActiveName(), names::kLevels);
  EXPECT_EQ(StarsOf(LevelCell(1)), "***");

  Start();
  EXPECT_EQ(scene.manager->userData()->PlayedGames(), 1);
  EXPECT_EQ(scene.manager->userData()->Score, score);
  Click(names::kPlayButton);
  Click(CategoryCell("Флаги стран"));
  Click(names::kInputPictures);
  EXPECT_EQ(StarsOf(LevelCell(1)), "***");
  EXPECT_TRUE(Clickable(LevelCell(2)));
  Click(LevelCell(2));
  EXPECT_EQ(ActiveName(), names::kGame);
  EXPECT_EQ(Session().levelIndex, 1);
}
