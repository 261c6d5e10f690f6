// SPDX-License-Identifier: MIT
// Frames: sliding in and out along an angle, instant shows and hides, events, and frames whose
// subclass forgot the frame's hooks.
#include "core/ui/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/scene.h"

using host::GameObject;
using host::Vector3;
using vornix::SlideDirection;
using vornix::Frame;

namespace {

// A frame of 300 x 400: its diagonal is 500, so slides start or end 1000 units off.
template <class T = Frame>
T* MakeFrame(const char* name = "Panel") {
  GameObject* o = GameObject::Create(name);
  o->Transform().sizeDelta = {300, 400};
  o->AddComponent<host::Canvas>();
  return o->AddComponent<T>();
}

// Keeps the names in the order they were raised, so a test can check order as well as number. The
// handlers hold this, so the object must stay in place while a watched frame can still raise
// events.
struct Events {
  std::vector<std::string> seen;
  void Watch(Frame* f) {
    f->OnShow += [this] { seen.push_back("OnShow"); };
    f->OnShow2 += [this] { seen.push_back("OnShow2"); };
    f->OnHide += [this] { seen.push_back("OnHide"); };
    f->OnHide2 += [this] { seen.push_back("OnHide2"); };
  }
};

// For places computed from an angle, which carry rounding. The resting place is compared exactly,
// because a finished slide lands on zero itself.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 0.01f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class Frames : public ::testing::Test {
 protected:
  host::headless::HeadlessHost host;
  host::LogCapture log;
  Events events;
  Vector3 At(Frame* f) { return f->Owner()->Transform().localPosition; }
};

}  // namespace

TEST_F(Frames, ShowAniStartsTwoDiagonalsRightAndRaisesItsEventsAtTheStart) {
  Frame* f = MakeFrame();
  host.Frame();
  // Hidden before Watch, so nothing this hide raises enters the list.
  f->FrameHide();
  events.Watch(f);

  f->ShowAni();
  EXPECT_TRUE(f->Owner()->ActiveSelf());
  // No frame has run since ShowAni, so the call itself moves the frame to its start. Right is
  // angle 0: 2 x 500 along x.
  ExpectNear(At(f), {1000, 0, 0});
  EXPECT_TRUE(f->InTransition());
  EXPECT_EQ(events.seen, (std::vector<std::string>{"OnShow", "OnShow2"}));

  host.RunFor(0.15);
  // Wide bounds, so the test proves movement without fixing the easing curve.
  EXPECT_GT(At(f).x, 100.f);
  EXPECT_LT(At(f).x, 900.f);
  host.RunFor(0.2);
  EXPECT_EQ(At(f), (Vector3{0, 0, 0}));
  EXPECT_FALSE(f->InTransition());
  // Arrival raises nothing further.
  EXPECT_EQ(events.seen.size(), 2u);
  EXPECT_EQ(log.Count(host::LogLevel::Warning), 0);
}

TEST_F(Frames, AnAnimatedHideStartsFromTheRestingPlaceAndDeactivatesAtTheEnd) {
  Frame* f = MakeFrame();
  host.Frame();
  f->Owner()->Transform().localPosition = {70, -40, 0};  // wherever it stood, the slide starts at rest
  events.Watch(f);

  // The duration is in milliseconds: 0.25 s is halfway, and 0.52 s in all is just past the end.
  f->Hide(SlideDirection::top, 500);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"OnHide", "OnHide2"}));
  EXPECT_EQ(At(f), (Vector3{0, 0, 0}));
  host.RunFor(0.25);
  EXPECT_NEAR(At(f).x, 0, 0.01);
  EXPECT_GT(At(f).y, 300.f);
  EXPECT_LT(At(f).y, 700.f);
  // The object has to stay active while it slides, or the slide would not be seen; it is switched
  // off on arrival.
  EXPECT_TRUE(f->Owner()->ActiveSelf());
  host.RunFor(0.27);
  ExpectNear(At(f), {0, 1000, 0});
  EXPECT_FALSE(f->Owner()->ActiveSelf());
  EXPECT_FALSE(f->InTransition());
}

TEST_F(Frames, AnyAngleSlidesAlongItsUnitVector) {
  Frame* f = MakeFrame();
  host.Frame();
  f->Show(225.f, 100);
  // 225 degrees has a sine and cosine of about -0.707, so both coordinates start near -707.
  float k = 1000 / std::sqrt(2.f);
  ExpectNear(At(f), {-k, -k, 0});
  // The show is still running here. The hide takes over and ends straight below the resting place,
  // with nothing left of the diagonal.
  f->Hide(SlideDirection::bottom, 100);
  host.RunFor(0.2);
  ExpectNear(At(f), {0, -1000, 0});
}

TEST_F(Frames, DurationsBelowATenthOfAMillisecondAreInstant) {
  Frame* f = MakeFrame();
  host.Frame();
  events.Watch(f);
  // NaN fails every ordered comparison, so a plain "less than the limit" test would miss it and
  // start a slide.
  for (float ms : {0.05f, 0.f, -20.f, NAN}) {
    // Moved off the resting place, so the check below proves that an instant show puts it back.
    f->Owner()->Transform().localPosition = {5, 5, 0};
    f->Show(SlideDirection::left, ms);
    EXPECT_EQ(At(f), (Vector3{0, 0, 0})) << ms;
    EXPECT_FALSE(f->InTransition()) << ms;
    f->Hide(SlideDirection::left, ms);
    EXPECT_FALSE(f->Owner()->ActiveSelf()) << ms;
  }
  // Four durations, each with two show events and two hide events.
  EXPECT_EQ(events.seen.size(), 16u);  // instant shows and hides still raise both events
}

TEST_F(Frames, AnInstantShowDuringAnAnimatedHideStillEndsDeactivated) {
  Frame* f = MakeFrame();
  host.Frame();
  f->HideAni();
  host.RunFor(0.1);
  // An instant show does not cancel the running hide, whose end still switches the object off.
  // Callers who want the frame to stay need an animated show, as in the next test.
  f->Show();
  EXPECT_TRUE(f->Owner()->ActiveSelf());
  host.RunFor(0.3);
  EXPECT_FALSE(f->Owner()->ActiveSelf());
}

TEST_F(Frames, ANewAnimatedShowReplacesTheRunningHide) {
  Frame* f = MakeFrame();
  host.Frame();
  f->HideAni();
  host.RunFor(0.1);
  // The new slide takes the place of the hide, so the hide's deactivation never comes.
  f->ShowAni();
  host.RunFor(0.4);
  EXPECT_TRUE(f->Owner()->ActiveSelf());
  EXPECT_EQ(At(f), (Vector3{0, 0, 0}));
  EXPECT_FALSE(f->InTransition());
}

TEST_F(Frames, AFrameHiddenFromTheStartSlidesInWhenFirstShown) {
  GameObject* o = nullptr;
  {
    host::Scene::BuildScope scope(host.GetScene());
    o = GameObject::Create("Closed");
    o->Transform().sizeDelta = {300, 400};
    o->SetActive(false);
  }
  // Added to an object that is already inactive, so three frames pass without its creation hook.
  // ShowAni must activate the object before it measures the rectangle, or there would be no
  // distance to slide.
  auto* f = o->AddComponent<Frame>();
  host.Frames(3);
  f->ShowAni();  // its creation hook runs as it is activated
  EXPECT_TRUE(f->HasRect());
  ExpectNear(At(f), {1000, 0, 0});
  host.RunFor(0.35);
  EXPECT_EQ(At(f), (Vector3{0, 0, 0}));
  EXPECT_EQ(log.Count(host::LogLevel::Warning), 0);
}

TEST_F(Frames, ASizelessFrameAppearsAndGoesAtOnce) {
  Frame* f = MakeFrame();
  // A zero diagonal gives a zero distance, so the animated calls take the instant path. Unlike a
  // frame without its creation hook, this one still raises its events.
  f->Owner()->Transform().sizeDelta = {0, 0};
  host.Frame();
  events.Watch(f);
  f->ShowAni();
  EXPECT_FALSE(f->InTransition());
  EXPECT_EQ(At(f), (Vector3{0, 0, 0}));
  f->HideAni();
  EXPECT_FALSE(f->Owner()->ActiveSelf());
  EXPECT_FALSE(f->InTransition());
  EXPECT_EQ(events.seen, (std::vector<std::string>{"OnShow", "OnShow2", "OnHide", "OnHide2"}));
}

namespace {

// Does not call the base, so the setup that slides rely on never happens.
struct ForgetsAwake : Frame {
  void Awake() override {}
};
// The base Update moves the slide on; without it a slide starts but never ends.
struct ForgetsUpdate : Frame {
  void Update() override {}
};

}  // namespace

TEST_F(Frames, ASubclassThatSkipsTheFrameHooksIsReportedAndCannotSlide) {
  auto* noAwake = MakeFrame<ForgetsAwake>("NoAwake");
  auto* noUpdate = MakeFrame<ForgetsUpdate>("NoUpdate");
  host.Frames(3);
  events.Watch(noAwake);

  noAwake->ShowAni();  // no tween box and no rectangle: in place, without events
  EXPECT_EQ(At(noAwake), (Vector3{0, 0, 0}));
  EXPECT_TRUE(events.seen.empty());
  noAwake->HideAni();
  EXPECT_FALSE(noAwake->Owner()->ActiveSelf());
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Frame::Awake"));

  noUpdate->ShowAni();
  host.RunFor(0.5);
  EXPECT_TRUE(noUpdate->InTransition());  // nothing ticks its slide
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Frame::Update"));
  // One for each frame: the HideAni after ShowAni on noAwake adds no second warning.
  EXPECT_EQ(log.Count(host::LogLevel::Warning), 2);  // once per frame and kind
}
