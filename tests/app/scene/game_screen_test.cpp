// SPDX-License-Identifier: MIT
// The game screen's rules on the game's scene: one answer a round, the pacing between rounds,
// the marks, categories without hearts or time limit, the last question, the back key, the
// app going away, the letter pool, the explanation card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/screens/answer_mark.h"
#include "host/scene/animator.h"
#include "tests/app/scene/game_play_fixture.h"

using namespace app_test;
using vornix::screens::AnswerMark;

namespace {

// Adds readers for what a click leaves on a button, and hand-made questions. Tests that need a set
// text or answer pass such a question straight to Input().StartRound, so the board or answer
// buttons are laid out for it without the session picking a question from a pack.
class GameScreenTest : public GamePlay {
 protected:
  // Shown() is asked first because ShowsTick() alone can't tell a hidden mark from a cross. The
  // path has to name an existing button with a mark under it, as neither lookup is checked for
  // null.
  std::string MarkOf(const std::string& button) {
    auto* mark = host->Find(button)->GetComponentInChildren<AnswerMark>(true);
    if (!mark->Shown()) return "none";
    return mark->ShowsTick() ? "tick" : "cross";
  }
  // A button that was given no trigger is expected to read as an empty string, which is how a test
  // tells that an answer was left unmarked.
  std::string TriggerOf(const std::string& button) { return host->Find(button)->GetComponent<host::Animator>()->LastTrigger(); }

  // Builds a two-answer question whose right answer is the given text. Spelled("Киров") yields
  // "Киров" as right and "Другой" as wrong.
  std::shared_ptr<vornix::Question> Spelled(const std::string& answer) {
    auto q = std::make_shared<vornix::Question>();
    q->id = 1;
    q->text = "Какой город?";
    for (std::string text : {answer, std::string("Другой")}) {
      auto a = std::make_shared<vornix::QuestionAnswer>();
      a->text = text;
      // Has to run before the push_back: the list is empty just for the first answer, so that one
      // alone becomes the right one.
      a->isRightAnswer = q->answers.empty();
      q->answers.push_back(a);
    }
    return q;
  }
  // Collects the letter each pool button was dealt, whatever its state, and sorts them so that the
  // pool's order on screen plays no part in a comparison.
  std::u16string PoolLetters() {
    std::u16string out;
    for (auto& b : Input().poolBoard->buttons) out += b->originalLetter;
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Takes its argument by value and sorts the copy. Compared with PoolLetters() it checks the same
// letters with the same repeats.
std::u16string Sorted(std::u16string s) {
  std::sort(s.begin(), s.end());
  return s;
}

}  // namespace

TEST_F(GameScreenTest, ASecondClickInTheSameRoundIsIgnored) {
  OpenLevel("География", InputKind::Text, 1);
  int answers = 0;
  Session().OnAnswer += [&](std::shared_ptr<vornix::QuestionAnswer>) { answers++; };
  // Drops the sounds made while the level was being opened, so that Played() below lists those of
  // this round alone.
  host->Audio().events.clear();
  // host->Click is used instead of the fixture's Click, which would run half a second more after
  // each click and spread the two over the round's pause.
  host->Click(AnswerPath(true));
  host->Click(AnswerPath(false));
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(Hearts(), 3);
  EXPECT_EQ(Game().rounds[0]->answerResult, AnswerResult::CORRECT_ANSWER);
  EXPECT_EQ(host->Audio().Played(), std::vector<std::string>(1, "correct"));
  EXPECT_EQ(MarkOf(AnswerPath(true)), "tick");
  EXPECT_EQ(MarkOf(AnswerPath(false)), "none");
}

TEST_F(GameScreenTest, TheNextQuestionSlidesInFromTheRight1Point4SecondsAndAFrameAfterARightAnswer) {
  OpenLevel("География", InputKind::Text, 1);
  host->Click(AnswerPath(true));
  auto* frame = host->Find(names::kGameTexts);
  // Stops two frames short of 1.4 s, and the three frames below end one frame past it. The round
  // index has to change inside that narrow window, so a pause that is clearly shorter or longer
  // fails.
  host->RunFor(1.4 - 2 * host->FrameSeconds());
  EXPECT_EQ(Session().roundIndex(), 0);
  EXPECT_FALSE(frame->ActiveSelf()) << "slid out after a second";
  host->Frames(3);
  EXPECT_EQ(Session().roundIndex(), 1);
  EXPECT_TRUE(frame->ActiveSelf());
  EXPECT_TRUE(frame->GetComponent<vornix::Frame>()->InTransition());
  EXPECT_GT(frame->Transform().localPosition.x, 0) << "from the right";
  EXPECT_EQ(host->ShownText(names::kGameQuestionCount), std::optional<std::string>("2/15"));
}

TEST_F(GameScreenTest, AWrongAnswerCanAlsoMarkTheRightOne) {
  OpenLevel("География", InputKind::Text, 1);
  // Both settings are tried in consecutive rounds of one game. The two mistakes leave one of the
  // three hearts, so the game is still running at the end.
  for (bool showRight : {false, true}) {
    Screen().showRightAnswerAfterMistake = showRight;
    // Both paths are taken before the click, while the question they belong to is still the
    // current one.
    std::string wrong = AnswerPath(false), right = AnswerPath(true);
    host->Click(wrong);
    EXPECT_EQ(TriggerOf(wrong), "incorrect");
    EXPECT_EQ(MarkOf(wrong), "cross");
    EXPECT_EQ(MarkOf(right), showRight ? "tick" : "none");
    EXPECT_EQ(TriggerOf(right), showRight ? "correct" : "");
    AwaitNextQuestion();
  }
}

TEST_F(GameScreenTest, WithoutHeartsNoMistakeFailsAndTheLastQuestionCompletes) {
  // Zero hearts means the category has none, so three mistakes in three questions must neither
  // fail the game nor push the count below zero.
  StartCustom("География", 2, /*hearts*/ 0, 20, /*qcount*/ 3);
  int overs = 0;
  Session().OnGameOver += [&] { overs++; };
  AnswerByClick(false);
  AnswerByClick(false);
  // The last question: the game ends complete, and the answer frame still slides back in.
  Click(AnswerPath(false));
  while (Card().Waiting()) Click(names::kGameCardNext);
  // Steps frame by frame and stops on the very frame the game ends, because the slide checked
  // below would be over after a longer run. The limit of 200 turns a game that never ends into a
  // failed assertion instead of a hang.
  for (int i = 0; i < 200 && !Session().IsGameEnd(); ++i) host->Frame();
  ASSERT_TRUE(Session().IsGameEnd());
  EXPECT_EQ(Game().GameOverResult, GameOverType::COMPLETE);
  EXPECT_EQ(overs, 1);
  EXPECT_TRUE(host->Find(names::kGameTexts)->GetComponent<vornix::Frame>()->InTransition());
  EXPECT_EQ(Hearts(), 0);
  Settle();
  EXPECT_EQ(GameOverTitle(), std::optional<std::string>("Победа"));
}

TEST_F(GameScreenTest, WithoutATimeLimitARoundNeverTimesOut) {
  StartCustom("География", 2, 3, /*time*/ 0, 3);
  // Far longer than the limits of 5, 20 and 40 seconds that other rounds in these tests are given.
  host->RunFor(70);
  EXPECT_FALSE(Session().Paused());
  EXPECT_EQ(Game().rounds[0]->answerResult, AnswerResult::DID_NOT_ANSWER);
  EXPECT_EQ(Hearts(), 3);
  double seconds = Game().RoundDuration().TotalSeconds();
  EXPECT_GT(seconds, 70);
  // The timer shows the time elapsed, rounded to the nearest second: 70.4 would read "70" and 70.6
  // "71". It goes on counting although there is no limit.
  EXPECT_EQ(host->ShownText(names::kGameTimerText), std::optional<std::string>(std::to_string(std::llround(seconds))));

  // With one, the round ends by time-out on the first frame past it, and costs a heart.
  StartCustom("География", 2, 3, 5, 3);
  host->RunFor(5.1);
  EXPECT_EQ(Game().rounds[0]->answerResult, AnswerResult::TIMEOUT);
  EXPECT_EQ(Hearts(), 2);
  EXPECT_TRUE(Card().Waiting()) << "a time-out is explained, at the player's pace";
}

TEST_F(GameScreenTest, TheBackKeyAloneDoesNotLeaveARunningGame) {
  OpenLevel("География", InputKind::Text, 1);
  host->PressBack();
  // The key is held for one frame, so that the press and the release are seen on different frames.
  host->Frame();
  host->ReleaseBack();
  host->RunFor(1.2);
  EXPECT_EQ(ActiveName(), names::kGame);
  EXPECT_FALSE(Session().Paused());
  EXPECT_EQ(host->ShownText(std::string(names::kGame) + "/Toast/Panel/Text"),
            std::optional<std::string>("Нажмите еще раз чтобы выйти"));
}

TEST_F(GameScreenTest, TheAppGoingAwayEndsARunningRoundAsFailedAndSavesIt) {
  OpenLevel("География", InputKind::Text, 1);
  // On the desktop another window taking the keyboard is not enough.
  host->SetFocus(false);
  host->Frames(2);
  EXPECT_FALSE(Session().IsGameEnd());
  host->SetFocus(true);
  host->SetPaused(true);  // minimised
  host->Frame();
  ASSERT_TRUE(Session().IsGameEnd());
  EXPECT_EQ(Game().GameOverResult, GameOverType::FAIL);
  // Input has to be locked as well as the session ended, or a click on the buttons still in place
  // could answer a finished round.
  EXPECT_TRUE(Input().PAUSE()) << "no answer after the end";
  ASSERT_TRUE(Saved());
  EXPECT_EQ(Saved()->games.at(0)->Result, GameOverType::FAIL);
  host->SetPaused(false);
  Settle();
  EXPECT_EQ(GameOverTitle(), std::optional<std::string>("Вы проиграли"));

  // On a phone losing focus is going away; a round already over is left alone.
  Configure(fixtures::AssetsDir(), true);
  // The scene is not built again after the switch to a phone, so the running game has to take up
  // the new platform by itself.
  Click(names::kGameOverRepeat);
  host->Click(AnswerPath(true));
  host->SetFocus(false);
  host->Frame();
  EXPECT_FALSE(Session().IsGameEnd()) << "the round was over";
  host->SetFocus(true);
  // A new question starts a running round, and losing focus during that one does end the game.
  AwaitNextQuestion();
  host->SetFocus(false);
  host->Frame();
  EXPECT_TRUE(Session().IsGameEnd());
  // The minimised game and this one. Losing focus after the right answer must not have added a
  // third.
  EXPECT_EQ(Saved()->PlayedGames(), 2);
}

TEST_F(GameScreenTest, TheLetterPoolHoldsTheAnswersLettersAndFillersUpToFourteen) {
  StartCustom("Столицы мира", 1, 3, 40, 3);
  struct Case {
    std::string answer;
    std::size_t slots, pool;
  };
  // "Киров" gets 9 fillers to reach 14. "Достопримечатель" has 16 letters, more than 14, so the
  // pool grows and has no fillers. "Нижний Новгород" needs 15 slots, but its space takes no pool
  // letter, which leaves exactly 14 and again no fillers.
  for (const Case& c : {Case{"Киров", 5, 14}, Case{"Достопримечатель", 16, 16}, Case{"Нижний Новгород", 15, 14}}) {
    SCOPED_TRACE(c.answer);
    Input().StartRound(vornix::game::InputKind::Letters, Spelled(c.answer));
    host->Frame();
    auto* slots = Input().slotBoard.get();
    ASSERT_EQ(static_cast<std::size_t>(slots->Count()), c.slots);
    ASSERT_EQ(Input().poolBoard->buttons.size(), c.pool);
    std::u16string letters;
    // The expected letters are upper-cased because the pool holds capitals, and spaces are left
    // out because they are never dealt.
    for (char16_t ch : host::text::ToUtf16(host::text::ToUpper(c.answer)))
      if (ch != u' ') letters += ch;
    std::u16string pool = PoolLetters();
    if (c.pool == letters.size()) {
      EXPECT_EQ(pool, Sorted(letters)) << "no fillers";
    } else {
      // With fillers mixed in, this proves that each letter is present, not that a repeated one is
      // there often enough.
      for (char16_t ch : letters) EXPECT_NE(pool.find(ch), std::u16string::npos);
    }
  }
  // The space of two words is pre-filled, invisible, never focused.
  auto* space = Input().slotBoard->ButtonAt(6);
  // The board still holds the last case: "Нижний" fills slots 0 to 5, so the space is slot 6.
  EXPECT_EQ(space->State(), vornix::screens::LetterState::Hidden);
  EXPECT_EQ(space->value, std::optional<char16_t>(u' '));
  EXPECT_EQ(Input().slotBoard->selectorIndex, 0) << "slot 0 is focused 0.1 s after the set-up";
}

TEST_F(GameScreenTest, ASlotGivenBackOpensItsPoolLetterAgain) {
  OpenLevel("Столицы мира", InputKind::Letters, 1);
  char32_t first = RightLetters()[0];
  host::GameObject* pool = PoolLetter(first);
  Click(pool);
  auto* used = pool->GetComponent<vornix::screens::LetterButton>();
  EXPECT_EQ(used->State(), vornix::screens::LetterState::Hidden);
  EXPECT_FALSE(used->label->Enabled()) << "its letter is not shown";
  host::GameObject* hidden = pool;
  Click(hidden);  // a hidden pool letter takes no click
  // Slot 1 would be the next to fill, so its staying closed shows that the second click placed
  // nothing.
  EXPECT_EQ(Input().slotBoard->ButtonAt(1)->State(), vornix::screens::LetterState::Close);
  Click(Slot(0));
  EXPECT_TRUE(used->isOpen());
  EXPECT_EQ(Input().slotBoard->ButtonAt(0)->State(), vornix::screens::LetterState::Close);
  EXPECT_EQ(Input().slotBoard->selectorIndex, 0);

  // The letter given back goes into another slot; the first slot, clicked again, has nothing
  // more to give back: the letter stays where it is, not in the pool as well.
  Click(Slot(1));
  // Clicking slot 1 moved the selector there, so the letter skips the empty slot 0.
  Click(pool);
  EXPECT_EQ(Input().slotBoard->ButtonAt(1)->value, std::optional<char16_t>(used->originalLetter));
  Click(Slot(0));
  EXPECT_EQ(used->State(), vornix::screens::LetterState::Hidden);
}

TEST_F(GameScreenTest, TheAnswerFramesShowWhatTheQuestionHas) {
  StartCustom("География", 2, 3, 20, 3);
  auto q = Spelled("Париж");
  auto third = std::make_shared<vornix::QuestionAnswer>();
  third->text = "Третий";
  q->answers.push_back(third);
  struct Case {
    int variant;
    std::string text;
    bool textShown;
  };
  // The same text can count as a question or not depending on the input: "Чья?" is hidden above
  // text answers but shown above the letter board, where "img" is the hidden one. For pictures
  // textShown is not checked.
  for (const Case& c : {Case{2, "Чья?", false}, Case{2, "Столица", true}, Case{1, "img", false}, Case{1, "Чья?", true},
                        Case{0, "", true}}) {
    SCOPED_TRACE(c.variant);
    SCOPED_TRACE(c.text);
    q->text = c.text;
    Input().StartRound(static_cast<vornix::game::InputKind>(c.variant), q);
    host->Frame();
    if (c.variant == 2) {
      EXPECT_EQ(host->IsShown(names::kGameTextsQuestion), c.textShown);
      EXPECT_FALSE(host->Find(names::kGameTextsPicture)->ActiveSelf()) << "no picture";
    }
    if (c.variant == 1) {
      EXPECT_EQ(host->IsShown(names::kGameLettersQuestion), c.textShown);
    }
    if (c.variant != 1) {
      std::string list = c.variant == 0 ? names::kGamePictureAnswers : names::kGameTextAnswers;
      // Each list has four buttons and the question three answers, so the fourth has to be
      // switched off.
      for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(host->Find(list + "/" + names::kAnswerButton + std::to_string(i))->ActiveSelf(), i <= 3) << i;
    }
    // The order follows the InputKind values used above, 0 pictures, 1 letters, 2 texts, so the
    // index can be compared with the variant.
    const char* frames[] = {names::kGamePictures, names::kGameLetters, names::kGameTexts};
    for (int v = 0; v < 3; ++v) EXPECT_EQ(host->Find(frames[v])->ActiveSelf(), v == c.variant) << frames[v];
  }
}

TEST_F(GameScreenTest, TheExplanationWaitsAfterAMistakeAndKeepsThePaceAfterARightAnswer) {
  OpenLevel("География", InputKind::Text, 1);
  ASSERT_TRUE(Game().CurrentQuestion()->IsHaveExplanation());
  host->Click(AnswerPath(false));
  // Well past the 1.4 s after which a round without a waiting card moves on.
  host->RunFor(5);
  EXPECT_EQ(Session().roundIndex(), 0) << "waits for the player";
  EXPECT_TRUE(Card().Waiting());
  EXPECT_EQ(host->ShownText(names::kGameCardTitle), std::optional<std::string>("Неверно"));
  EXPECT_EQ(host->ShownText(names::kGameCardAnswer),
            std::optional<std::string>("Правильный ответ: " + Game().CurrentQuestion()->RightAnswer()->text));
  EXPECT_EQ(host->ShownText(names::kGameCardText), std::optional<std::string>(Game().CurrentQuestion()->desc));
  host->Click(names::kGameCardNext);
  host->RunFor(0.75);
  EXPECT_EQ(Session().roundIndex(), 1);

  // A right answer: the card shows during the pause, which stays as long as ever.
  host->RunFor(0.5);
  host->Click(AnswerPath(true));
  host->Frames(2);
  EXPECT_TRUE(Card().Shown());
  EXPECT_FALSE(Card().Waiting());
  EXPECT_EQ(host->ShownText(names::kGameCardTitle), std::optional<std::string>("Верно!"));
  // Just over the usual 1.4 s pause, so a card that held the game up would leave the index at 1.
  host->RunFor(1.45);
  EXPECT_EQ(Session().roundIndex(), 2);
  EXPECT_FALSE(Card().Shown());

  // Switched off in the settings: no card, and a mistake is paced like a right answer.
  scene.playerSettings->SetExplanationCard(false);
  // The screen follows the setting at once, in the middle of a game.
  EXPECT_FALSE(Screen().showExplanation);
  host->RunFor(0.5);
  host->Click(AnswerPath(false));
  host->RunFor(1.45);
  EXPECT_EQ(Session().roundIndex(), 3);
  EXPECT_FALSE(host->Find(names::kGameCard)->ActiveSelf());
}

TEST_F(GameScreenTest, TheExplanationShowsTheQuestionsPictureItCovers) {
  StartCustom("Флаги стран", 2, 3, 20, 3);
  auto q = Game().CurrentQuestion();
  // The test relies on the first question drawn having one picture and an explanation. Without
  // this check, a pack that differs would fail further down for an unclear reason.
  ASSERT_FALSE(q->img1.empty());
  ASSERT_TRUE(q->img2.empty() && q->IsHaveExplanation());
  host->Click(AnswerPath(false));
  host->Frames(2);
  ASSERT_TRUE(Card().Shown());
  auto* picture = host->Find(names::kGameCardPicture);
  ASSERT_TRUE(picture && picture->ActiveSelf());
  EXPECT_EQ(picture->GetComponent<host::Image>()->sprite, scene.manager->globalStore->imgPack->GetByUrl(q->img1));
}

TEST_F(GameScreenTest, AQuestionWithoutExplanationShowsNoCard) {
  StartCustom("География", 2, 3, 20, 3);
  auto q = Game().CurrentQuestion();
  std::string desc = q->desc;
  auto had = q->v_IsHaveExplanation;
  q->desc.clear();
  // The flag is stored apart from the text, so both are changed here and both are put back. The
  // checks in between are EXPECT, since a failed ASSERT would return before the question is
  // restored.
  q->v_IsHaveExplanation = false;
  host->Click(AnswerPath(false));
  host->RunFor(1.45);
  EXPECT_FALSE(host->Find(names::kGameCard)->ActiveSelf());
  EXPECT_EQ(Session().roundIndex(), 1);
  q->desc = desc;  // the question belongs to the shipped pack
  q->v_IsHaveExplanation = had;
}
