// SPDX-License-Identifier: MIT
// The review of a game just played, and reports of a question from the explanation card and
// from the review, on the game's own scene.
#include <gtest/gtest.h>

#include "app/feedback/feedback_frame.h"
#include "core/services/language.h"
#include "tests/app/review/kept_letters.h"
#include "tests/app/scene/game_play_fixture.h"

namespace {

using namespace app_test;

// Plays short games on the real scene, then compares the review and the report letter with the
// session's own questions. Its helpers read the scene at the moment of the call, so their results
// are good only until the next screen change or restart. StartWithBackend replaces the whole host
// but keeps the persistent folder, which is how a report kept offline in one run is still there to
// be sent in the next. Back and Key hold their key for one frame and then let the scene settle.
class ReviewAndReports : public GamePlay {
 protected:
  // A start of the game on the same persistent folder, its backend at the URL.
  void StartWithBackend(const std::string& url) {
    // The old host goes first and the registry is emptied after it, so the new start registers its
    // services afresh. The URL is set after Configure and before Start, in time for the game that
    // starts.
    host.reset();
    vornix::DependencyService::Cleanup();
    Configure(fixtures::AssetsDir(), false);
    settings.Set("backend_url", url);
    Start();
  }
  // The marker keeps a text that is not shown apart from one that is shown but empty.
  std::string Shown(const std::string& path) { return host->ShownText(path).value_or("(not shown)"); }
  void Back() {
    host->PressBack();
    host->Frame();
    host->ReleaseBack();
    Settle();
  }
  void Key(host::KeyCode key) {
    host->PressKey(key);
    host->Frame();
    host->ReleaseKey(key);
    Settle();
  }
  template <class F>
  bool FramesUntil(F&& condition) {
    return player_test::FramesUntil(*host, std::forward<F>(condition));
  }
  std::vector<brainory::ReviewChip*> Chips() {
    std::vector<brainory::ReviewChip*> out;
    // Inactive chips are left out, so a game of three questions gives three chips and chip i
    // belongs to question i.
    for (auto* child : host->Find(names::kReviewChips)->Children())
      if (child->ActiveSelf()) out.push_back(child->GetComponent<brainory::ReviewChip>());
    return out;
  }
  std::string AnswerText(const std::string& path) {
    auto answer = vornix::screens::AnswerButtons::AnswerOf(host->Find(path)->GetComponent<host::Button>());
    return answer ? answer->text : "";
  }
  vornix::feedback::FeedbackFrame& Letter() { return *scene.questionReport->frame; }
  // For a question with id 12 this gives «Вопрос 12: «...»» with its text inside; the line break
  // that follows in the letter is added by the callers.
  std::string Opening(const vornix::Question& q) {
    return "Вопрос " + std::to_string(q.id) + ": «" + q.text + "»";
  }
  std::string Status() { return Shown(std::string(names::kGameFeedback) + "/Panel/Status/Text"); }
};

TEST_F(ReviewAndReports, TheReviewShowsThePlayedGameQuestionByQuestion) {
  // With hearts at 0 a wrong answer and a timeout do not end the game early, so all three
  // questions are played.
  StartCustom("География", 2, /*hearts*/ 0, /*time*/ 10, /*qcount*/ 3);
  auto questions = Session().Questions();
  AnswerByClick(true);
  // Read before the click, because the buttons belong to the next question afterwards.
  std::string wrong = AnswerText(AnswerPath(false));
  AnswerByClick(false);
  host->RunFor(10.5);  // the last one runs out of time
  AwaitNextQuestion();
  ASSERT_TRUE(GameOverShown());

  Click(names::kGameOverReview);
  ASSERT_TRUE(host->IsShown(names::kReview));
  auto chips = Chips();
  ASSERT_EQ(chips.size(), 3u);
  struct Expected {
    std::string given;
    bool tick;
  };
  // One row for each way a question can end: right, wrong and out of time. Only the first earns a
  // tick.
  const Expected expected[] = {{questions[0]->RightAnswer()->text, true}, {wrong, false}, {"Время вышло", false}};
  for (std::size_t i = 0; i < chips.size(); ++i) {
    SCOPED_TRACE(i);
    Click(chips[i]->Owner());
    EXPECT_EQ(Shown(names::kReviewHeading), "Вопрос " + std::to_string(i + 1) + " из 3");
    EXPECT_EQ(Shown(names::kReviewQuestion), questions[i]->text);
    EXPECT_EQ(Shown(names::kReviewGiven), expected[i].given);
    EXPECT_EQ(Shown(names::kReviewRight), questions[i]->RightAnswer()->text);
    EXPECT_EQ(Shown(names::kReviewExplanation), questions[i]->desc);
    EXPECT_EQ(chips[i]->mark->ShowsTick(), expected[i].tick);
    EXPECT_TRUE(chips[i]->current->ActiveSelf());
    EXPECT_EQ(Shown(names::kReviewPage), std::to_string(i + 1) + " / 3");
  }
  Click(names::kReviewPrev);
  // The loop ended on the third question, so one step back is the second, and the mark of the
  // current question leaves the third chip.
  EXPECT_EQ(Shown(names::kReviewHeading), "Вопрос 2 из 3");
  EXPECT_FALSE(chips[2]->current->ActiveSelf());

  // The back key closes the review alone: the result is there again, and the game screen asks nothing.
  Back();
  EXPECT_FALSE(host->Find(names::kReview)->ActiveSelf());
  EXPECT_TRUE(GameOverShown());
  EXPECT_EQ(ActiveName(), names::kGame);
  // On the game screen itself a back press would bring up a toast asking to leave; none here means
  // the review took the key.
  EXPECT_TRUE(Toasts().empty());

  // Each question of the review can be reported.
  Click(names::kGameOverReview);
  EXPECT_EQ(Shown(names::kReviewHeading), "Вопрос 1 из 3") << "a review opens on its first question";
  Click(names::kReviewNext);
  Click(names::kReviewReport);
  ASSERT_TRUE(host->IsShown(names::kGameFeedback));
  // One step on from the first question is questions[1], and the letter must quote that one, not
  // the last one played.
  EXPECT_EQ(Letter().message->GetText(), Opening(*questions[1]) + "\n");
  EXPECT_EQ(Letter().dropdown->Value(), brainory::QuestionReportTopic());
  Back();  // the letter first, then the review
  EXPECT_FALSE(host->Find(names::kGameFeedback)->ActiveSelf());
  EXPECT_TRUE(host->Find(names::kReview)->ActiveSelf());
  Click(names::kReviewBack);
  EXPECT_FALSE(host->Find(names::kReview)->ActiveSelf());
}

TEST_F(ReviewAndReports, OnTheLetterBoardTheWordSpelledIsThePlayersAnswer) {
  StartCustom("Столицы мира", 1, /*hearts*/ 0, /*time*/ 10, /*qcount*/ 2);
  std::string spelled;
  auto listen = Input().OnWrongWord.Listen([&](bool, const std::string& word) { spelled = word; });
  // The right letters in reverse are all found in the pool and fill the whole word, yet spell a
  // wrong one. Working on char32_t keeps each Cyrillic letter in one piece when the order is
  // turned.
  std::u32string letters = RightLetters();
  std::reverse(letters.begin(), letters.end());
  for (char32_t letter : letters) Click(PoolLetter(letter));
  ASSERT_FALSE(spelled.empty()) << "the reversed word is a wrong one";
  // A wrong word does not end the question. Its time runs out here, so the review has both a
  // timeout and a word to show.
  host->RunFor(10);
  AwaitNextQuestion();
  // Taken before the word is spelled, since Input moves on with the game.
  std::string second = Input().rightAnswer->text;
  SpellByClicks();
  ASSERT_TRUE(GameOverShown());

  Click(names::kGameOverReview);
  auto chips = Chips();
  ASSERT_EQ(chips.size(), 2u);
  Click(chips[0]->Owner());
  EXPECT_EQ(Shown(names::kReviewGiven), "Время вышло, собрано: " + spelled);
  Click(chips[1]->Owner());
  EXPECT_EQ(Shown(names::kReviewGiven), second);
  EXPECT_TRUE(chips[1]->mark->ShowsTick());

  // The next game's review knows nothing of this one's words.
  Click(names::kReviewBack);
  // The repeated game is left to time out twice with no letter touched, so a word kept from the
  // first game would show up at question one.
  Click(names::kGameOverRepeat);
  host->RunFor(10.5);
  AwaitNextQuestion();
  host->RunFor(10.5);
  AwaitNextQuestion();
  Click(names::kGameOverReview);
  Click(Chips()[0]->Owner());
  EXPECT_EQ(Shown(names::kReviewGiven), "Время вышло");
}

TEST_F(ReviewAndReports, AReportFromTheCardIsPrefilledKeptOfflineAndSentOnceByALaterStart) {
  StartCustom("География", 2, /*hearts*/ 0, /*time*/ 20, /*qcount*/ 2);
  auto question = Game().CurrentQuestion();
  // After a wrong answer the card stays until the player moves on; 1.2 s is enough for it to reach
  // that state.
  host->Click(AnswerPath(false));
  host->RunFor(1.2);
  ASSERT_TRUE(Card().Waiting());
  Click(names::kGameCardReport);
  ASSERT_TRUE(host->IsShown(names::kGameFeedback));
  EXPECT_EQ(Shown(std::string(names::kGameFeedback) + "/Panel/Title/Title"), "Сообщить об ошибке");
  EXPECT_EQ(Shown(std::string(names::kGameFeedback) + "/Panel/Topic/Caption"), "Ошибка в вопросе");
  EXPECT_EQ(Letter().message->GetText(), Opening(*question) + "\n");
  EXPECT_TRUE(Letter().message->IsFocused()) << "the player writes the line at once";

  // The opening alone says nothing: the player's own line is asked for.
  Click(std::string(names::kGameFeedback) + "/Panel/Buttons/Send");
  EXPECT_EQ(Status(), "");
  // The typed text goes to the focused field after the prefilled line and its break, which gives
  // the two-line message checked at the end.
  host->TypeText("Правильных ответов два");
  host->Frame();
  Click(std::string(names::kGameFeedback) + "/Panel/Buttons/Send");
  // Sending takes frames and network time, so the test waits for any status first and then checks
  // which one it is.
  ASSERT_TRUE(FramesUntil([&] { return Status() != ""; }));
  EXPECT_EQ(Status(), vornix::Tr(brainory::FeedbackFrameTexts::kKept));
  // The field is back to the bare opening, which Send refused above, so a second tap has nothing
  // to send.
  EXPECT_EQ(Letter().message->GetText(), Opening(*question) + "\n") << "a second tap sends nothing twice";
  auto queue = vornix::DependencyService::GetInstance<vornix::feedback::ReportQueue>();
  ASSERT_EQ(queue->Kept().size(), 1u);

  // Closed, the game goes on from the card.
  Click(std::string(names::kGameFeedback) + "/Panel/Buttons/Close");
  EXPECT_TRUE(Card().Waiting());
  AwaitNextQuestion();
  EXPECT_EQ(Session().roundIndex(), 1);

  // The host is passed as a lambda because each start replaces it; a pointer taken now would
  // dangle after the first one.
  auto letters = player_test::LettersSentByLaterStarts([&] { return host.get(); },
                                                       [&](const std::string& url) { StartWithBackend(url); });
  // The helper starts the game twice on the same backend, so a single letter shows that the second
  // start did not send it again.
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].message, Opening(*question) + "\nПравильных ответов два");
  EXPECT_EQ(letters[0].topic, brainory::QuestionReportTopic());
}

TEST_F(ReviewAndReports, AReportAfterARightAnswerHoldsTheGameAndItsKeysUntilTheLetterIsClosed) {
  StartCustom("География", 2, /*hearts*/ 0, /*time*/ 20, /*qcount*/ 3);
  host->Click(AnswerPath(true));
  // Only two frames pass, so the card is caught while it is shown but not yet waiting. Opening the
  // report is what makes it wait.
  host->Frames(2);
  ASSERT_TRUE(Card().Shown());
  ASSERT_FALSE(Card().Waiting());
  Click(names::kGameCardReport);
  ASSERT_TRUE(host->IsShown(names::kGameFeedback));
  EXPECT_TRUE(Card().Waiting());
  // Long enough for the card to have moved on by itself if the report had not stopped it.
  host->RunFor(5);
  EXPECT_EQ(Session().roundIndex(), 0) << "the next question must not run behind the letter";
  Key(host::KeyCode::Return);  // a line break in the letter, not "Дальше"
  EXPECT_EQ(Session().roundIndex(), 0);
  EXPECT_TRUE(host->IsShown(names::kGameFeedback));

  Back();
  EXPECT_FALSE(host->Find(names::kGameFeedback)->ActiveSelf());
  EXPECT_EQ(ActiveName(), names::kGame);
  EXPECT_TRUE(Toasts().empty()) << "the back key closed the letter; it did not ask to leave";
  // Closing the letter does not set the card going again; the next question comes only with the
  // click below.
  EXPECT_TRUE(Card().Waiting());
  Click(names::kGameCardNext);
  host->RunFor(1);
  EXPECT_EQ(Session().roundIndex(), 1);

  // A bot game keeps its pace: its card offers no report.
  Session().isPlayWithBots = true;
  host->Click(AnswerPath(true));
  host->Frames(2);
  EXPECT_TRUE(Card().Shown());
  EXPECT_FALSE(host->Find(names::kGameCardReport)->ActiveSelf());
}

}  // namespace
