// SPDX-License-Identifier: MIT
// The navigator with screens and modals: pushing, going back, the back key, modal order and the
// front-to-back layers.
#include "core/ui/screen_navigator.h"

#include <gtest/gtest.h>

#include "tests/core/ui/ui_fixture.h"

using ui_test::UiScene;
using vornix::SlideDirection;
using vornix::Frame;
using vornix::Screen;
using Screens = std::vector<Screen*>;

namespace {

class Navigator : public UiScene {};

}  // namespace

TEST_F(Navigator, WithOneScreenNothingGoesBack) {
  Start();
  EXPECT_EQ(History(), Screens{a});
  EXPECT_FALSE(nav().CanGoBack());
  nav().GoBack();
  Back();
  EXPECT_EQ(nav().ActiveScreen(), a);
  EXPECT_TRUE(ActiveObj(a));
  nav().Pop();
  EXPECT_EQ(History(), Screens{a});
}

TEST_F(Navigator, PushingWithAnimationLayersTheScreensAndHidesThePreviousOneAfterItsTransition) {
  Start();
  nav().PushScreen(b, true);
  EXPECT_EQ(History(), (Screens{a, b}));
  EXPECT_EQ(nav().ActiveScreen(), b);
  // The new screen in front, the old active one behind it, the others at the back.
  EXPECT_EQ(Sorting(b), 2);
  EXPECT_EQ(Sorting(a), 1);
  EXPECT_EQ(Sorting(c), 0);
  EXPECT_EQ(b->Transform().WorldPosition().z, 0.f);
  EXPECT_EQ(a->Transform().WorldPosition().z, 1.f);
  EXPECT_EQ(c->Transform().WorldPosition().z, 2.f);
  EXPECT_FALSE(ActiveObj(c));  // reordering activates only the screen being shown
  EXPECT_GT(Pos(b).x, 1000.f);  // sliding in from the right

  host.Frames(17);
  EXPECT_TRUE(ActiveObj(a));
  host.Frames(2);
  EXPECT_FALSE(ActiveObj(a));
  EXPECT_EQ(Pos(b), (host::Vector3{0, 0, 0}));
}

TEST_F(Navigator, OnlyTheAnimatedPushHidesThePreviousScreen) {
  struct Case {
    const char* name;
    void (*show)(Screen*);
  };
  const Case cases[] = {
      {"Show", [](Screen* s) { s->Show(); }},
      {"ShowAni(direction, ms)", [](Screen* s) { s->ShowAni(SlideDirection::bottom, 200); }},
  };
  for (const Case& k : cases) {
    Start();
    k.show(b);
    host.RunFor(1);
    EXPECT_EQ(nav().ActiveScreen(), b) << k.name;
    EXPECT_TRUE(ActiveObj(a)) << k.name;
    EXPECT_EQ(Sorting(b), 2) << k.name;
    EXPECT_EQ(Sorting(a), 1) << k.name;
    EXPECT_EQ(History().back(), b) << k.name;
  }
}

TEST_F(Navigator, AFrameReferenceReachesTheFrameAndAScreenReferenceTheScreen) {
  Start();
  Frame& asFrame = *b;
  asFrame.Show();
  EXPECT_TRUE(ActiveObj(b));
  EXPECT_EQ(History(), Screens{a});
  asFrame.Hide();
  EXPECT_EQ(nav().ActiveScreen(), a);
  b->Show();
  EXPECT_EQ(History(), (Screens{a, b}));
  EXPECT_EQ(nav().ActiveScreen(), b);
}

TEST_F(Navigator, GoingBackShowsThePreviousScreenAtOnceAndSlidesTheTopOneOut) {
  Start();
  nav().PushScreen(b, true);
  host.RunFor(0.5);
  ASSERT_FALSE(ActiveObj(a));

  nav().GoBack();
  EXPECT_EQ(History(), Screens{a});
  EXPECT_EQ(nav().ActiveScreen(), a);
  EXPECT_TRUE(ActiveObj(a));
  EXPECT_EQ(Pos(a).xy(), (host::Vector2{0, 0}));
  EXPECT_EQ(Sorting(b), 2);  // the leaving screen covers the one it uncovers, from the back layer
  EXPECT_EQ(Sorting(a), 0);
  EXPECT_EQ(Pos(a).z, 2.f);
  EXPECT_TRUE(b->InTransition());
  host.RunFor(0.2);
  EXPECT_GT(Pos(b).x, 0.f);
  EXPECT_TRUE(ActiveObj(b));
  host.RunFor(0.15);
  EXPECT_FALSE(ActiveObj(b));
}

TEST_F(Navigator, GoingBackWaitsWhileTheActiveScreenHasAnOpenModal) {
  Start();
  b->Show();
  m1->Show();
  EXPECT_TRUE(nav().ScreenHaveOpenModal(b));
  EXPECT_EQ(nav().ActiveModal(), m1);
  nav().GoBack();
  manager->GoBack();
  EXPECT_EQ(History(), (Screens{a, b}));
  EXPECT_EQ(nav().ActiveScreen(), b);
}

TEST_F(Navigator, TheBackKeyClosesTheLastModalFirstThenTheOtherThenGoesBack) {
  Start();
  b->Show();
  m1->ShowAni();
  m2->ShowAni();
  host.RunFor(0.2);

  Back();
  EXPECT_TRUE(m2->InTransition());  // closed with its animated hide
  EXPECT_EQ(nav().ModalList().size(), 1u);
  host.RunFor(0.15);
  EXPECT_FALSE(ActiveObj(m2));
  EXPECT_TRUE(ActiveObj(m1));

  Back();
  EXPECT_TRUE(nav().ModalList().empty());
  EXPECT_EQ(nav().ActiveScreen(), b);

  Back();
  EXPECT_EQ(nav().ActiveScreen(), a);
  EXPECT_EQ(History(), Screens{a});
}

TEST_F(Navigator, TheBackKeyClosesTheLastModalOfTheWholeListWhenTheActiveScreenHasOne) {
  Start();
  b->Show();
  m1->Show();  // belongs to B
  a->Show();
  m2->Show();  // belongs to A, last in the list
  b->Show();
  ASSERT_EQ(nav().ActiveScreen(), b);
  host.Frame();

  Back();
  host.RunFor(0.2);
  EXPECT_FALSE(ActiveObj(m2));
  EXPECT_TRUE(ActiveObj(m1));
  ASSERT_EQ(nav().ModalList().size(), 1u);
  EXPECT_EQ(nav().ModalList()[0].get(), m1);
}

TEST_F(Navigator, AModalShownWithoutHistoryNeitherBlocksGoingBackNorClosesOnTheBackKey) {
  Start();
  b->Show();
  m1->ShowAniWithoutHistory();
  EXPECT_EQ(m1->parent.get(), b);
  EXPECT_FALSE(nav().ScreenHaveOpenModal(b));
  Back();
  EXPECT_EQ(nav().ActiveScreen(), a);
  EXPECT_TRUE(ActiveObj(m1));
}

TEST_F(Navigator, ModalsSortAboveTheScreensInTheOrderTheyOpened) {
  Start();
  m1->Show();
  m2->Show();
  EXPECT_EQ(Sorting(m1), 13);
  EXPECT_EQ(Sorting(m2), 14);
  m1->Hide();
  EXPECT_EQ(Sorting(m2), 14);  // fixed when shown
  m1->Show();
  EXPECT_EQ(Sorting(m1), 14);
  nav().PopModal(m2, false);
  nav().PopModal(m2, false);  // not in the list any more
  ASSERT_EQ(nav().ModalList().size(), 1u);
  nav().PopModal(false);
  nav().PopModal(false);
  EXPECT_TRUE(nav().ModalList().empty());
  EXPECT_FALSE(ActiveObj(m1));
}

TEST_F(Navigator, ClearingTheHistoryKeepsTheActiveScreenUntilTheNextPush) {
  Start();
  nav().PushScreen(b, true);
  host.RunFor(0.5);
  manager->NavigatorHistoryClear();
  EXPECT_TRUE(History().empty());
  EXPECT_EQ(nav().ActiveScreen(), b);
  nav().GoBack();
  EXPECT_EQ(nav().ActiveScreen(), b);

  nav().PushScreen(c, true);
  EXPECT_EQ(History(), Screens{c});
  host.RunFor(0.35);
  EXPECT_FALSE(ActiveObj(b));  // hidden by the push's time-out
  EXPECT_TRUE(ActiveObj(c));
}

TEST_F(Navigator, PushingByNameMatchesTheObjectNameExactly) {
  Start();
  nav().PushScreen("screen_b", true);
  nav().PushScreen("", true);
  nav().PushScreen(nullptr, true);
  EXPECT_EQ(History(), Screens{a});
  nav().PushScreen("Screen_B", true);
  EXPECT_EQ(nav().ActiveScreen(), b);
}

TEST_F(Navigator, PushingWithoutHistoryBringsTheScreenForwardAndLeavesTheHistory) {
  Start();
  nav().PushScreen(b, false);
  EXPECT_EQ(History(), Screens{a});
  EXPECT_EQ(nav().ActiveScreen(), a);
  EXPECT_EQ(Sorting(b), 2);
  EXPECT_TRUE(b->InTransition());
  host.RunFor(0.5);
  EXPECT_TRUE(ActiveObj(a));
}

TEST_F(Navigator, PushingTheActiveScreenAgainDoesNotHideIt) {
  Start();
  nav().PushScreen(b, true);
  host.RunFor(0.5);
  nav().PushScreen(b, true);
  host.RunFor(0.5);
  EXPECT_TRUE(ActiveObj(b));
  EXPECT_EQ(History(), (Screens{a, b, b}));
}

TEST_F(Navigator, ThePushTimeOutDiesWithItsScreen) {
  Start();
  nav().PushScreen(b, true);
  host.RunFor(0.1);
  static_cast<Frame*>(b)->Hide();  // deactivated before the wait ended: the routine stops
  host.RunFor(0.5);
  EXPECT_TRUE(ActiveObj(a));
}

TEST_F(Navigator, OneReleaseGoesBackOnlyOnceWhateverOrderTheScreensRunIn) {
  Start();
  c->Show();
  // History A, C, B. The screens run their per-frame hooks in the order they were made, so B
  // goes back first and uncovers C, which runs later in the same frame and sees the same release.
  b->Show();
  host.Frame();
  Back();
  EXPECT_EQ(History(), (Screens{a, c}));
  EXPECT_EQ(nav().ActiveScreen(), c);
}

TEST_F(Navigator, ScreensWithoutAManagerIgnoreTheBackKeyAndTheOtherScreens) {
  host.Frame();
  b->ShowAni(SlideDirection::left, 100);
  Back();
  EXPECT_TRUE(ActiveObj(b));
  EXPECT_EQ(Sorting(a), 0);
  EXPECT_EQ(Sorting(b), 0);
  EXPECT_EQ(manager->Navigator(), nullptr);
}
