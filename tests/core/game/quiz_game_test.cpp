// SPDX-License-Identifier: MIT
#include "core/game/quiz_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/base/log.h"
#include "tests/support/content_fixtures.h"

using namespace vornix;
using namespace vornix::game;

namespace {

// Drives a game frame by frame at a fixed frame time and records its events as text.
class Play {
 public:
  // Handlers are attached before GameInit and GameStart, so the trace includes the very first
  // events. The defaults are 20-second rounds, three hearts and 60 frames a second.
  explicit Play(int questions, int time = 20, int hearts = 3, double fps = 60) : game(nullptr, &clock), dt(1.0 / fps) {
    pack = fixtures::PackOf(questions);
    tax = fixtures::Category("c");
    tax->time = time;
    tax->hearts = hearts;
    tax->qcount = questions;
    game.OnGameStart += [this] { events.push_back("start"); };
    game.OnRoundStart += [this](std::shared_ptr<Question> q, int i) {
      events.push_back("round " + std::to_string(i) + " q" + std::to_string(q->id));
    };
    // The number is the value of AnswerResult: 1 for a right answer, 2 for a wrong one, 3 for a
    // timeout. A timeout carries no answer, so the pointer must be checked before its id is read.
    game.OnRoundOver += [this](AnswerResult r, std::shared_ptr<QuestionAnswer> a) {
      events.push_back("over " + std::to_string(static_cast<int>(r)) + (a ? " a" + std::to_string(a->id) : " none"));
    };
    game.OnPlayerGiveAnswer += [this](bool right, std::shared_ptr<QuestionAnswer>) {
      events.push_back(right ? "answer right" : "answer wrong");
    };
    game.OnHeartsCountChange += [this](bool down, int from, int to) {
      events.push_back("hearts " + std::to_string(from) + ">" + std::to_string(to) + (down ? " down" : " up"));
    };
    game.OnTimeout += [this] { events.push_back("timeout"); };
    game.OnGameOver += [this](GameOverType t) { events.push_back(std::string("gameover ") + ToString(t)); };
    game.GameInit(tax, pack->questions);
  }

  void Start() {
    Frame();  // the owner drives the tick before starting
    game.GameStart();
  }
  // The clock has to move before the tick, because the tick reads the time of the current frame
  // from it.
  void Frame() {
    clock.Advance(dt);
    game.OnUpdateTick();
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
  void Right() { game.PlayerGiveAnswer(game.CurrentQuestion()->RightAnswer()); }
  // In these fixtures the right answer has id 0 and the one at position 1 is wrong, so the traces
  // show a0 and a1. This relies on the questions being passed to GameInit directly, with their
  // answers unshuffled.
  void Wrong() { game.PlayerGiveAnswer(game.CurrentQuestion()->answers[1]); }
  // Hands over the events and leaves the list empty, so each check sees only what happened since
  // the previous Take.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  // Declared before game, which keeps its address: members are built in this order and destroyed
  // in reverse, so the clock outlives the game.
  host::FrameClock clock;
  QuizGame game;
  double dt;
  std::shared_ptr<QuestionPack> pack;
  std::shared_ptr<TaxonomyItem> tax;
  std::vector<std::string> events;
};

}  // namespace

TEST(QuizGame, FifteenQuestionsAtSixtyFramesASecond) {
  host::LogCapture quiet;
  Play p(15);
  p.Start();
  EXPECT_EQ(p.Take(), (std::vector<std::string>{"start", "round 0 q1"}));
  EXPECT_TRUE(p.game.IsGameStart);
  EXPECT_EQ(p.game.RoundIndex(), 0);

  // Round 0: right after 90 frames (17 ms each: frame time is rounded to whole milliseconds).
  p.Frames(90);
  // One answer produces the whole chain inside the call: the answer, the end of the round and the
  // start of the next, with no frame in between.
  p.Right();
  EXPECT_EQ(p.Take(), (std::vector<std::string>{"answer right", "over 1 a0", "round 1 q2"}));
  EXPECT_EQ(p.game.rounds[0]->duration, host::TimeSpan::FromMilliseconds(90 * 17));

  // Round 1: wrong at once.
  p.Wrong();
  // For a wrong answer the heart is taken first, before the answer event and the end of the round.
  EXPECT_EQ(p.Take(), (std::vector<std::string>{"hearts 3>2 down", "answer wrong", "over 2 a1", "round 2 q3"}));

  // Round 2: times out on the first frame past 20 s: 1176 frames are 19.992 s, 1177 are 20.009 s.
  p.Frames(1176);
  EXPECT_TRUE(p.Take().empty());
  EXPECT_FLOAT_EQ(p.game.RoundProgressInTime(), 19.992f / 20);
  p.Frame();
  // On a timeout the timeout event comes last, after the next round has begun. A handler that asks
  // for the current round there gets round 3, not the one that ran out.
  EXPECT_EQ(p.Take(), (std::vector<std::string>{"hearts 2>1 down", "over 3 none", "round 3 q4", "timeout"}));
  EXPECT_EQ(p.game.rounds[2]->answerResult, AnswerResult::TIMEOUT);
  EXPECT_EQ(p.game.rounds[2]->questionAnswer, nullptr);
  // The round keeps the full 20.009 s, with the overshoot of the last frame; it is not cut to the
  // limit.
  EXPECT_EQ(p.game.rounds[2]->duration, host::TimeSpan::FromMilliseconds(1177 * 17));

  // The rest right, one frame each, to the end.
  for (int i = 3; i < 15; i++) {
    p.Frame();
    p.Right();
  }
  auto tail = p.Take();
  EXPECT_EQ(tail.back(), "gameover COMPLETE");
  EXPECT_TRUE(p.game.IsGameEnd);
  // The game pauses itself when it ends.
  EXPECT_TRUE(p.game.PAUSE());
  // Three hearts less one for the wrong answer and one for the timeout.
  EXPECT_EQ(p.game.Hearts(), 1);

  auto save = p.game.GetGameSaveItem();
  EXPECT_EQ(save->guid, p.game.guid);
  // The save holds the same round objects as the game, not copies, so a later change to a round
  // would show in both.
  EXPECT_EQ(save->rounds[7], p.game.rounds[7]);
  EXPECT_EQ(save->Result, GameOverType::COMPLETE);
  EXPECT_EQ(save->Hearts, 1);
}

TEST(QuizGame, ExactlyTheTimeLimitDoesNotTimeOut) {
  host::LogCapture quiet;
  Play p(2, 20, 3, 2);  // half-second frames add up exactly
  p.Start();
  p.Take();
  // 40 frames of 500 ms are exactly 20 s. The limit must be exceeded, not just reached, so only
  // the 41st frame ends the round.
  p.Frames(40);
  EXPECT_EQ(p.game.RoundDuration(), host::TimeSpan::FromSeconds(20));
  EXPECT_TRUE(p.Take().empty());
  p.Frame();
  EXPECT_EQ(p.Take().back(), "timeout");
}

// Both endings apply at once here, since no hearts and no questions are left. Running out of
// hearts takes precedence over completing the game.
TEST(QuizGame, LosingTheLastHeartOnTheLastQuestionFails) {
  host::LogCapture quiet;
  Play p(3, 20, 1);
  p.Start();
  p.Right();
  p.Right();
  p.Take();
  p.Wrong();
  EXPECT_EQ(p.Take(), (std::vector<std::string>{"hearts 1>0 down", "answer wrong", "over 2 a1", "gameover FAIL"}));
  EXPECT_EQ(p.game.GameOverResult, GameOverType::FAIL);
}

// The third mistake falls in round 3, because one answer was right. No "round 4" event may follow:
// the heart check comes before the next round starts, and round 4 keeps its initial result with
// neither start nor end time.
TEST(QuizGame, ThreeWrongAnswersEndTheGameBeforeTheNextRound) {
  host::LogCapture quiet;
  Play p(15);
  p.Start();
  p.Wrong();
  p.Right();
  p.Wrong();
  p.Take();
  p.Wrong();
  EXPECT_EQ(p.Take(), (std::vector<std::string>{"hearts 1>0 down", "answer wrong", "over 2 a1", "gameover FAIL"}));
  EXPECT_EQ(p.game.RoundIndex(), 3);
  EXPECT_EQ(p.game.rounds[4]->answerResult, AnswerResult::DID_NOT_ANSWER);
  EXPECT_FALSE(p.game.rounds[4]->startTime);
  EXPECT_FALSE(p.game.rounds[4]->endTime);
}

// A hearts value of 0 turns the counting off rather than meaning that none are left, so three
// mistakes raise no heart events and do not end the game early.
TEST(QuizGame, WithoutHeartsMistakesCostNothingAndTheGameCompletes) {
  host::LogCapture quiet;
  Play p(3, 1 + 1, 0, 1);  // 2-second rounds, 1-second frames
  p.Start();
  p.Wrong();
  // Two frames only reach the 2-second limit; the third passes it.
  p.Frames(3);  // round 1 times out
  p.Wrong();
  auto events = p.Take();
  for (auto& e : events) EXPECT_EQ(e.find("hearts"), std::string::npos) << e;
  EXPECT_EQ(events.back(), "gameover COMPLETE");
}

TEST(QuizGame, WithoutATimeLimitRoundsNeverTimeOut) {
  host::LogCapture quiet;
  // A time of 0 means no limit. 10,000 frames of 17 ms are 170 s in one round, and progress stays
  // 0 instead of being divided by zero.
  Play p(1, 0);
  p.Start();
  p.Frames(10'000);
  EXPECT_EQ(p.Take(), (std::vector<std::string>{"start", "round 0 q1"}));
  EXPECT_EQ(p.game.RoundProgressInTime(), 0.f);
}

TEST(QuizGame, PausedTicksDoNotAdvanceTheRound) {
  host::LogCapture quiet;
  Play p(1, 2, 3, 1);
  p.Start();
  p.game.PAUSE(true);
  // The clock still advances 10 s, five times the limit, but paused ticks add nothing to the
  // round, and its duration stays zero.
  p.Frames(10);
  EXPECT_EQ(p.game.RoundDuration(), host::TimeSpan::Zero());
  p.game.PAUSE(false);
  p.Frames(3);
  // With a single question the timeout also finishes the last round, and the timeout event is
  // still the last one raised.
  EXPECT_EQ(p.Take().back(), "timeout");
}

// Inside the handler Hearts() still returns 3; the coming value 5 is given only by the third
// argument. A handler that displays the count must use that argument.
TEST(QuizGame, HeartHandlersStillSeeTheOldValue) {
  host::LogCapture quiet;
  Play p(2);
  p.Start();
  int seen = -1;
  p.game.OnHeartsCountChange += [&](bool, int, int) { seen = p.game.Hearts(); };
  p.game.Hearts(5);
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(p.game.Hearts(), 5);
  EXPECT_EQ(p.Take().back(), "hearts 3>5 up");
}

// With automatic rounds off, NextRound belongs to the owner, who may call it from inside a
// round-over handler or at any time later. The game must handle both.
TEST(QuizGame, OwnerDrivenRoundsAndReentrantHandlers) {
  host::LogCapture quiet;
  Play p(3);
  p.game.AutostartNextRound(false);
  // A round-over handler that goes on at once runs inside the engine's raise.
  p.game.OnRoundOver += [&](AnswerResult, std::shared_ptr<QuestionAnswer>) {
    // Goes on only from round 0. After round 1 nobody calls NextRound, which lets the test see the
    // game waiting, paused, until the owner calls it.
    if (p.game.RoundIndex() == 0) p.game.NextRound();
  };
  p.Start();
  p.Right();
  EXPECT_EQ(p.game.RoundIndex(), 1);
  p.Right();
  EXPECT_EQ(p.game.RoundIndex(), 1);  // waits for the owner
  EXPECT_TRUE(p.game.PAUSE());
  // Starting the next round also lifts the pause, so the owner need not do it separately.
  p.game.NextRound();
  EXPECT_EQ(p.game.RoundIndex(), 2);
  EXPECT_FALSE(p.game.PAUSE());
}

TEST(QuizGame, AnswersOutsideARunningRoundAreIgnored) {
  host::LogCapture log;
  Play p(1);
  // Keeps the game on the finished round, so the late answer arrives between rounds.
  p.game.AutostartNextRound(false);
  p.Start();
  auto right = p.game.CurrentQuestion()->RightAnswer();
  p.Wrong();
  p.Take();
  // Even the right answer changes nothing now: no event, no heart, and the stored result stays
  // INCORRECT. A null answer is ignored in the same way.
  p.game.PlayerGiveAnswer(right);  // the round is already over
  p.game.PlayerGiveAnswer(nullptr);
  EXPECT_TRUE(p.Take().empty());
  EXPECT_EQ(p.game.Hearts(), 2);
  EXPECT_EQ(p.game.rounds[0]->answerResult, AnswerResult::INCORRECT);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "PlayerGiveAnswer"));
}

TEST(QuizGame, StartWarnsWithoutATickAndRefusesAnEmptyGame) {
  host::LogCapture log;
  Play p(2);
  // Start() is bypassed on purpose so that no tick has come yet. The missing tick is only a
  // warning and the game starts all the same, whereas a game without questions logs an error and
  // does not start.
  p.game.GameStart();
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "OnUpdateTick"));
  EXPECT_TRUE(p.game.IsGameStart);

  host::FrameClock clock;
  QuizGame empty(nullptr, &clock);
  empty.GameInit(fixtures::Category("c"), std::vector<std::shared_ptr<Question>>{});
  bool started = false;
  empty.OnGameStart += [&] { started = true; };
  empty.GameStart();
  EXPECT_FALSE(started);
  EXPECT_FALSE(empty.IsGameStart);
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "no questions"));
}

// Without a question list, GameInit draws qcount questions from the pack given to the constructor,
// by the category's tag, and makes one round for each. The index stays -1 until the first round
// starts.
TEST(QuizGame, InitDrawsFromThePackWhenGivenNoQuestions) {
  host::FrameClock clock;
  auto pack = fixtures::PackOf(30);
  QuizGame game(pack, &clock);
  auto tax = fixtures::Category("c", {"t"});
  tax->qcount = 15;
  tax->hearts = 2;
  game.GameInit(tax);
  EXPECT_EQ(game.questions().size(), 15u);
  EXPECT_EQ(game.rounds.size(), 15u);
  EXPECT_EQ(game.RoundIndex(), -1);
  EXPECT_EQ(game.Hearts(), 2);
  // 36 characters is the usual text form of a GUID: 32 hex digits and 4 hyphens.
  EXPECT_EQ(game.guid.size(), 36u);
}
