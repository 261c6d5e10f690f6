// SPDX-License-Identifier: MIT
// The letter board alone: slots built from a word, letters placed into the focused slot, the
// word reported complete or wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screens/letter_board.h"
#include "host/base/log.h"
#include "host/base/text.h"
#include "host/headless/headless_host.h"

using vornix::screens::LetterState;
using vornix::screens::LetterBoard;
using vornix::screens::LetterButton;

namespace {

// A minimal letter button: an image, a clickable button and a label on a child object. The image
// gets a visible colour so that a test can tell when a hidden slot has been made fully
// transparent.
host::Prefab LetterButtonTemplate() {
  return {"Letter", [](host::GameObject& root) {
            root.Transform().sizeDelta = {80, 100};
            root.AddComponent<host::Image>()->color = host::Color::FromBytes(10, 20, 30);
            root.AddComponent<host::Button>();
            auto* b = root.AddComponent<LetterButton>();
            b->label = host::GameObject::Create("Label", &root)->AddComponent<host::Text>();
          }};
}

// A board without the letter pool around it: the tests place letters through Fill or
// SetFocusedButtonLetter, and the two handlers record each report in order. Since the tests
// compare whole lists, a word reported twice fails as surely as one not reported.
class LetterBoardTest : public ::testing::Test {
 protected:
  host::headless::HeadlessHost host;
  host::LogCapture log;
  LetterBoard* board = nullptr;
  std::vector<std::string> complete, mistakes;

  void SetUp() override {
    host::Scene::BuildScope scope(host.GetScene());
    auto* o = host::GameObject::Create("Board");
    board = o->AddComponent<LetterBoard>();
    board->buttonTemplate = LetterButtonTemplate();
    board->selection = host::GameObject::Create("Selection", o)->AddComponent<host::Image>();
    board->OnWordComplete += [this](const std::string& w) { complete.push_back(w); };
    board->OnMistake += [this](const std::string& w) { mistakes.push_back(w); };
  }

  // Letters typed into the slots from the first, as the pool does it.
  void Fill(std::u16string letters) {
    // Every fill starts again at slot 0 and overwrites what the slots hold. SelectNext passes over
    // separators, so the text must leave them out: "да нет" takes five letters, not six.
    board->SetSelect(0);
    for (char16_t c : letters) {
      board->SetFocusedButtonLetter(c, nullptr);
      board->SelectNext();
    }
  }
  LetterButton& At(int i) { return *board->ButtonAt(i); }
  bool LabelShown(int i) { return At(i).label->Enabled(); }
};

}  // namespace

TEST_F(LetterBoardTest, AWordBecomesClosedSlotsInCapitalsAndSeparatorsArePreFilled) {
  // The spaces around the word get no slots, so " ab " makes two, while the space inside "ёж да"
  // below keeps a slot of its own.
  board->SetWord(" ab ", LetterState::Close);
  ASSERT_EQ(board->Count(), 2);
  EXPECT_EQ(At(0).originalLetter, u'A');
  EXPECT_EQ(At(1).originalLetter, u'B');
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(At(i).State(), LetterState::Close);
    EXPECT_FALSE(LabelShown(i));
    EXPECT_FALSE(At(i).value);
  }

  board->SetWord("ёж да", LetterState::Close);
  ASSERT_EQ(board->Count(), 5);
  EXPECT_EQ(At(0).originalLetter, u'Ё');
  LetterButton& space = At(2);
  EXPECT_EQ(space.State(), LetterState::Hidden);
  // The separator holds its value from the start, so the word can become full without anyone
  // typing it.
  EXPECT_EQ(space.value, std::optional<char16_t>(u' '));
  EXPECT_EQ(space.GetComponent<host::Image>()->color, (host::Color{0, 0, 0, 0}));
  board->SetSelect(1);
  board->SelectNext();
  EXPECT_EQ(board->selectorIndex, 3) << "the focus skips the space";
  // From slot 3 the first step goes to 4, the last of the five, and the second wraps round to 0.
  board->SelectNext();
  board->SelectNext();
  EXPECT_EQ(board->selectorIndex, 0) << "after the last slot, the first";

  // An empty word keeps the board as it was.
  board->SetWord("", LetterState::Open);
  EXPECT_EQ(board->Count(), 5);
}

TEST_F(LetterBoardTest, TheRightLettersCompleteTheWordAsItWasGiven) {
  board->SetWord("кот", LetterState::Close);
  Fill(u"КОТ");
  // The slots hold capitals, yet the event passes on the word in the spelling given to SetWord.
  EXPECT_EQ(complete, std::vector<std::string>{"кот"});
  EXPECT_TRUE(mistakes.empty());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(LabelShown(i));
}

TEST_F(LetterBoardTest, AFilledWrongWordIsAMistakeAgainForEveryLetterPlaced) {
  board->SetWord("кот", LetterState::Close);
  Fill(u"КТ");
  EXPECT_TRUE(mistakes.empty()) << "not filled yet";
  // К and Т from the first fill are still in their slots and are replaced one by one. The third
  // slot is filled only by О, so the whole pass gives a single mistake.
  Fill(u"КТО");
  EXPECT_EQ(mistakes, std::vector<std::string>{"КТО"});
  // The board is already full here, so this one letter is enough for another report: КТО becomes
  // КЫО.
  board->SetSelect(1);
  board->SetFocusedButtonLetter(u'Ы', nullptr);  // replaces the slot's letter
  EXPECT_EQ(mistakes.back(), "КЫО");
  EXPECT_TRUE(complete.empty());

  // The space of a two-word answer counts in the wrong word.
  mistakes.clear();
  board->SetWord("да нет", LetterState::Close);
  // The five letters go to slots 0, 1, 3, 4 and 5. Slot 2 keeps its space, which gives "ЫЫ ЫЫЫ".
  Fill(u"ЫЫЫЫЫ");
  EXPECT_EQ(mistakes, std::vector<std::string>{"ЫЫ ЫЫЫ"});
}

TEST_F(LetterBoardTest, AClosedSlotDoesNotCountAsHoldingItsOldLetter) {
  board->SetWord("кот", LetterState::Close);
  Fill(u"К");
  At(0).State(LetterState::Close);  // as a slot click closes it; its value stays
  board->SetSelect(1);
  // With О and Т placed, the stored values spell the whole word. Only the closed state of slot 0
  // keeps it from being reported, so the check has to look at the state as well as the value.
  board->SetFocusedButtonLetter(u'О', nullptr);
  board->SelectNext();
  board->SetFocusedButtonLetter(u'Т', nullptr);
  EXPECT_TRUE(complete.empty()) << "the first slot shows nothing";
  EXPECT_TRUE(mistakes.empty()) << "nor is the word filled";
}

TEST_F(LetterBoardTest, ClicksOnHiddenButtonsAndFocusPastTheEnd) {
  board->SetWord("АБ", LetterState::Open);
  std::vector<char16_t> clicked;
  board->OnLetterClick += [&](LetterButton*, char16_t c) { clicked.push_back(c); };
  // An open slot turned hidden loses its label and no longer passes on its clicks, so only Б from
  // the second slot arrives.
  At(0).State(LetterState::Hidden);
  At(0).btn->Click();
  At(1).btn->Click();
  EXPECT_EQ(clicked, std::vector<char16_t>{u'Б'});
  EXPECT_FALSE(LabelShown(0));

  board->SetSelect(1);
  EXPECT_TRUE(board->selection->Owner()->ActiveSelf());
  board->SetSelect(2);  // one past the end: the selection hides, the focus stays
  EXPECT_FALSE(board->selection->Owner()->ActiveSelf());
  EXPECT_EQ(board->selectorIndex, 1);
  // The focused letter is read through selectorIndex, which is still 1, so it is available
  // although the selection frame is hidden.
  EXPECT_EQ(board->GetFocusedLetter(), std::optional<char16_t>(u'Б'));
}

TEST_F(LetterBoardTest, ANewWordReplacesTheButtonsAndKeepsTheSelectionFrame) {
  board->SetWord("АБВ", LetterState::Open);
  board->SetWord("ГД", LetterState::Open);
  host.Frame();  // the old buttons go at the frame's end
  // The two new buttons and the selection frame make three children. The frame is a child of the
  // board like the buttons, so clearing the old word must spare it.
  EXPECT_EQ(board->Owner()->ChildCount(), 3u);
  EXPECT_NE(board->Owner()->FindChild("Selection"), nullptr);
  EXPECT_EQ(At(0).originalLetter, u'Г');
}
