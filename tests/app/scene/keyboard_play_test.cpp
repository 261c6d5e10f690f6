// SPDX-License-Identifier: MIT
// Games played by keys alone: digits choose the shown answers, letters spell on the board,
// Backspace gives a letter back, Enter goes on.
#include <gtest/gtest.h>

#include "tests/app/scene/game_play_fixture.h"

using namespace app_test;

namespace {

class Keyboard : public GamePlay {
 protected:
  void Type(const std::string& text) {
    host->TypeText(text);
    host->Frame();
  }
  void Key(host::KeyCode key) {
    host->PressKey(key);
    host->Frame();
    host->ReleaseKey(key);
    host->Frame();
  }
  std::string Lower(std::u32string letters) {
    std::string out;
    for (char32_t cp : letters) out += host::text::FromCodePoint(host::text::ToLower(cp));
    return out;
  }
  // Frames until the next question is in place or the game is over, without a click.
  void AwaitByKeys() {
    int index = Session().roundIndex();
    for (int i = 0; i < 1200 && !Session().IsGameEnd() && Session().roundIndex() == index; ++i) {
      if (Card().Waiting() && !Card().InTransition()) Key(host::KeyCode::Return);
      host->Frame();
    }
    Settle();
  }
  std::string SlotLetters() {
    std::string out;
    for (auto& b : Input().slotBoard->buttons)
      out += b->isOpen() && b->value ? host::text::ToUtf8(*b->value) : std::string("_");
    return out;
  }
};

}  // namespace

TEST_F(Keyboard, ALetterBoardGameByKeysOnly) {
  OpenLevel("Столицы мира", InputKind::Letters, 1);
  std::u32string right = RightLetters();
  // A wrong letter first, given back with Backspace.
  char32_t wrong = 0;
  for (auto& b : Input().poolBoard->buttons)
    if (b->originalLetter != right[0]) wrong = b->originalLetter;
  ASSERT_NE(wrong, 0u);
  Type(Lower(std::u32string(1, wrong)));
  EXPECT_EQ(SlotLetters().find(host::text::FromCodePoint(wrong)), 0u);
  Key(host::KeyCode::Backspace);
  EXPECT_EQ(SlotLetters().find_first_not_of('_'), std::string::npos) << "every slot empty again";
  for (int round = 0; round < 15 && !Session().IsGameEnd(); ++round) {
    Type(Lower(RightLetters()));
    EXPECT_EQ(Game().rounds[static_cast<std::size_t>(round)]->answerResult, AnswerResult::CORRECT_ANSWER) << round;
    AwaitByKeys();
  }
  ASSERT_TRUE(Session().IsGameEnd());
  EXPECT_EQ(Game().GameOverResult, GameOverType::COMPLETE);
  EXPECT_EQ(Hearts(), 3);
  // Enter plays on: the next level, when the game was won with a star, else the same again.
  int next = Saved()->games.at(0)->Stars > 0 ? 1 : 0;
  Key(host::KeyCode::Return);
  Settle();
  EXPECT_FALSE(GameOverShown());
  EXPECT_EQ(Session().levelIndex, next);
  EXPECT_EQ(Session().roundIndex(), 0);
}

TEST_F(Keyboard, ATextGameByKeysOnly) {
  OpenLevel("География", InputKind::Text, 1);
  // A mistake: the explanation waits for Enter.
  Type(std::to_string(AnswerKey(false)));
  EXPECT_EQ(Hearts(), 2);
  AwaitByKeys();
  EXPECT_EQ(Session().roundIndex(), 1);
  while (!Session().IsGameEnd()) {
    Type(std::to_string(AnswerKey(true)));
    AwaitByKeys();
  }
  EXPECT_EQ(Game().GameOverResult, GameOverType::COMPLETE);
  EXPECT_EQ(GameOverTitle(), std::optional<std::string>("Победа"));
  EXPECT_EQ(Saved()->games.at(0)->Stars, 3);
  Key(host::KeyCode::Return);
  Settle();
  EXPECT_EQ(Session().levelIndex, 1);
  EXPECT_EQ(host->ShownText(names::kGameQuestionCount), std::optional<std::string>("1/15"));
}

TEST_F(Keyboard, LettersMatchInAnyCaseAndYoIsNotYe) {
  StartCustom("Столицы мира", 1, 3, 40, 3);
  auto q = std::make_shared<vornix::Question>();
  q->text = "Какой цветок?";
  auto a = std::make_shared<vornix::QuestionAnswer>();
  a->text = "Жёлтый подсолнух";  // 15 letters: no fillers, no Е among them
  a->isRightAnswer = true;
  q->answers.push_back(a);
  Input().StartRound(vornix::game::InputKind::Letters, q);
  host->RunFor(0.2);
  Type("е");
  Type("Е");
  EXPECT_EQ(SlotLetters().substr(0, 1), "_");
  Type("ж");
  Type("Ё");
  EXPECT_EQ(SlotLetters().substr(0, 4), "ЖЁ");
  // Keys 1 to 4 mean nothing on the board, and letters nothing on buttons.
  Type("1");
  EXPECT_EQ(SlotLetters().substr(0, 5), "ЖЁ_");
}
