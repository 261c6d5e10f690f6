// SPDX-License-Identifier: MIT
// The tween box: timed moves, moves by speed, replacing, ending and abandoning a move.
#include "core/ui/tween_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/base/log.h"
#include "host/scene/game_object.h"

using host::GameObject;
using host::Vector3;
using vornix::TweenBox;

namespace {

// Drives the tween box by hand on a detached object, with no host running. A small helper ties
// together the object, the box and a list of calls, to which the move-end event and the end
// actions both append, so one comparison shows what ran and in what order. Tests start a move,
// tick it in steps of this length and compare the position and the list. Durations are given to
// the box in milliseconds, but Tick takes seconds.
constexpr double kFrame = 1.0 / 60;

// Owns the object under test. The event handler and the callbacks capture this, so an instance
// must stay in place and must not be copied or moved while they can still run.
struct Moved {
  std::shared_ptr<GameObject> obj = GameObject::CreateDetached("Box");
  std::vector<std::string> calls;
  // Has to follow obj: members are initialised in declaration order and the box is built from its
  // pointer.
  TweenBox box{obj.get()};
  Moved() {
    box.OnMoveEnd += [this](GameObject* o) { calls.push_back("event:" + o->Name()); };
  }
  // Makes an end action that leaves a named trace: Callback("done") on this object adds
  // "done:Box".
  TweenBox::Callback Callback(std::string name) {
    return [this, name](GameObject* o) { calls.push_back(name + ":" + o->Name()); };
  }
  Vector3 At() const { return obj->Transform().localPosition; }
  // Ticks until the move ends; the number of ticks it took.
  int RunToEnd(int limit = 1000) {
    int ticks = 0;
    // The limit keeps a move that never ends from hanging the test. An idle box gives 0.
    while (box.InAni() && ticks < limit) {
      box.Tick(kFrame);
      ticks++;
    }
    return ticks;
  }
};

}  // namespace

TEST(TweenBox, ATimedMoveStopsShortThenEndsOnTheTargetThroughEnd) {
  Moved m;
  // 300 units in 300 ms is one unit per millisecond, about 16.7 per tick.
  m.box.MoveInTime({300, 0, 0}, 300, m.Callback("done"));
  EXPECT_TRUE(m.box.InAni());
  float lastX = 0;
  int ticks = 0;
  while (m.box.InAni()) {
    m.box.Tick(kFrame);
    ticks++;
    if (m.box.InAni()) {
      EXPECT_TRUE(m.box.AniBlock);
      EXPECT_GT(m.At().x, lastX);  // straight line at constant speed, never past the target
      EXPECT_LE(m.At().x, 300.f);
      lastX = m.At().x;
    }
    ASSERT_LT(ticks, 100);
  }
  // Eighteen frames of 1/60 s come to 300 ms and do not pass it; the nineteenth does.
  EXPECT_EQ(ticks, 19);
  // The position after the eighteenth tick, short of 300 at most by rounding. The exact target is
  // set only when the move ends.
  EXPECT_GT(lastX, 299.f);
  EXPECT_EQ(m.At(), (Vector3{300, 0, 0}));
  EXPECT_FALSE(m.box.AniBlock);
  EXPECT_EQ(m.calls, (std::vector<std::string>{"event:Box", "done:Box"}));

  m.box.Tick(kFrame);  // idle: nothing more happens
  EXPECT_EQ(m.calls.size(), 2u);
}

TEST(TweenBox, AMoveToWhereTheObjectStandsDoesNothingEvenWhileAnotherRuns) {
  Moved m;
  // The object starts at the origin, so this is no move: the action is dropped, and "noop" is
  // missing from the final list.
  m.box.MoveInTime({0, 0, 0}, 100, m.Callback("noop"));
  EXPECT_FALSE(m.box.InAni());

  m.box.MoveInTime({0, 200, 0}, 100, m.Callback("first"));
  m.box.Tick(kFrame);
  m.box.Tick(kFrame);
  m.box.MoveInTime(m.At(), 50, m.Callback("ignored"));  // the present position, mid-move
  EXPECT_TRUE(m.box.InAni());
  EXPECT_EQ(m.box.target(), (Vector3{0, 200, 0}));
  m.RunToEnd();
  EXPECT_EQ(m.At(), (Vector3{0, 200, 0}));
  EXPECT_EQ(m.calls, (std::vector<std::string>{"event:Box", "first:Box"}));
}

TEST(TweenBox, ANewMoveReplacesTheTargetAndDropsTheOldEndAction) {
  Moved m;
  m.box.MoveInTime({100, 0, 0}, 100, m.Callback("old"));
  m.box.Tick(kFrame);
  m.box.MoveInTime({0, -100, 0}, 100, m.Callback("new"));
  m.RunToEnd();
  EXPECT_EQ(m.At(), (Vector3{0, -100, 0}));
  // One event only: a replaced move does not count as ended, so it raises neither the event nor
  // its action.
  EXPECT_EQ(m.calls, (std::vector<std::string>{"event:Box", "new:Box"}));
}

TEST(TweenBox, MoveTakesItsTimeFromDistanceAndSpeed) {
  struct Case {
    Vector3 to;
    float speed;
    double millis;
  };
  // The time is distance / speed x 300 ms, but at least 0.1 ms. 2 / 1 gives 600; {0, 3, 4} is 5
  // long, and 5 / 10 gives 150; the last case would be 0.000006 ms and is raised to 0.1.
  for (const Case& c : {Case{{2, 0, 0}, 1, 600}, Case{{0, 3, 4}, 10, 150}, Case{{0.02f, 0, 0}, 1e6f, 0.1}}) {
    Moved m;
    m.box.Move(c.to, c.speed, m.Callback("done"));
    EXPECT_TRUE(m.box.InAni());
    EXPECT_NEAR(m.box.moveDurationMillis(), c.millis, 1e-3) << c.speed;
  }
  // A 0.1 ms move ends in its first tick.
  Moved quick;
  quick.box.Move({0.02f, 0, 0}, 1e6f, quick.Callback("done"));
  EXPECT_EQ(quick.RunToEnd(), 1);
}

TEST(TweenBox, ASpeedOfZeroOrNotANumberMovesNothing) {
  for (float speed : {0.f, NAN}) {
    // Made anew for each speed, so the count below is one warning per refused move.
    host::LogCapture log;
    Moved m;
    m.box.Move({10, 0, 0}, speed, m.Callback("done"));
    EXPECT_FALSE(m.box.InAni()) << speed;
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 1);
  }
}

TEST(TweenBox, ANegativeSpeedReachesTheTargetAtOnce) {
  for (float speed : {-2.f, -INFINITY}) {
    Moved m;
    m.box.Move({10, 0, 0}, speed, m.Callback("done"));
    // 10 / -2 x 300 is -1500 ms, and minus infinity gives zero; both fall under the lower limit
    // and become 0.1 ms, which a single tick outlasts.
    EXPECT_NEAR(m.box.moveDurationMillis(), 0.1, 1e-9) << speed;
    EXPECT_EQ(m.RunToEnd(), 1);
    EXPECT_EQ(m.At(), (Vector3{10, 0, 0}));
    EXPECT_EQ(m.calls, (std::vector<std::string>{"event:Box", "done:Box"}));
  }
}

TEST(TweenBox, StopLeavesTheObjectWhereItIsAndRunsNothing) {
  Moved m;
  m.box.MoveInTime({120, 0, 0}, 200, m.Callback("done"));
  // Five ticks are about 83 of the 200 ms, which leaves the object near x = 50.
  for (int i = 0; i < 5; ++i) m.box.Tick(kFrame);
  Vector3 mid = m.At();
  m.box.Stop();
  EXPECT_FALSE(m.box.InAni());
  // Half a second, well over the time that was left, so a move still running would show.
  for (int i = 0; i < 30; ++i) m.box.Tick(kFrame);
  EXPECT_EQ(m.At(), mid);
  EXPECT_EQ(m.box.vectorCurrent(), mid);
  EXPECT_EQ(m.box.target(), mid);
  EXPECT_TRUE(m.calls.empty());

  // End at once, by contrast, lands on the target and runs the event and the action once.
  m.box.MoveInTime({0, 0, 0}, 500, m.Callback("done"));
  m.box.End();
  m.box.End();
  EXPECT_EQ(m.At(), (Vector3{0, 0, 0}));
  // The second End finds no move running: it raises the event again, but the action was used up by
  // the first.
  EXPECT_EQ(m.calls, (std::vector<std::string>{"event:Box", "done:Box", "event:Box"}));
}

TEST(TweenBox, AGoneObjectEndsTheMoveQuietly) {
  Moved m;
  m.box.MoveInTime({50, 0, 0}, 100, m.Callback("done"));
  // Only marks the object as destroyed; the shared pointer still holds it, so the box has to
  // notice the mark and not rely on a null pointer.
  m.obj->MarkDestroyedByScene();
  m.box.Tick(kFrame);
  EXPECT_FALSE(m.box.InAni());
  m.box.Stop();
  // A new move on a gone object is refused too, here with no end action given.
  m.box.MoveInTime({1, 1, 1}, 10, nullptr);
  EXPECT_FALSE(m.box.InAni());
  EXPECT_TRUE(m.calls.empty());
}
