// SPDX-License-Identifier: MIT
// The back key asked twice: a toast on the first press, going back or leaving on a second press
// within one second.
#include "core/ui/back_pressed_twice.h"

#include <gtest/gtest.h>

#include "host/base/date_time.h"
#include "host/scene/time.h"
#include "tests/core/ui/ui_fixture.h"

using ui_test::UiScene;
using vornix::BackTwiceAction;
using vornix::BackPressedTwice;

namespace {

// Leaves the back key to the back-twice component, as the game's own screens do, but still
// closes its modals.
struct AsksTwice : vornix::Screen {
  void OnBackButtonClick() override {
    if (Navigator() && Navigator()->ScreenHaveOpenModal(this)) Screen::OnBackButtonClick();
  }
};

struct CountingManager : vornix::GameManagerBase {
  int exits = 0;
  void ExitApp() override { exits++; }
};

class BackTwice : public UiScene {
 protected:
  BackPressedTwice* onA = nullptr;
  BackPressedTwice* onB = nullptr;
  CountingManager* counting = nullptr;

  vornix::GameManagerBase* AddManager(host::GameObject* o) override {
    counting = o->AddComponent<CountingManager>();
    counting->RegisterAsGameManager();
    return counting;
  }
  // B is made before A so that A's components run after B's within a frame.
  void BuildScreens() override {
    b = ui_test::MakeScreen<AsksTwice>("Screen_B");
    a = ui_test::MakeScreen<AsksTwice>("Screen_A");
    c = ui_test::MakeScreen("Screen_C");
    m1 = ui_test::MakeModal("Modal_1");
    m2 = ui_test::MakeModal("Modal_2");
    onB = Clocked(b->Owner()->AddComponent<BackPressedTwice>());
    onA = Clocked(a->Owner()->AddComponent<BackPressedTwice>());
    onA->action = BackTwiceAction::EXIT;
  }
  // Presses are timed by game time, so the test decides how far apart they are.
  static BackPressedTwice* Clocked(BackPressedTwice* c) {
    c->now = [] { return host::DateTime(2024, 6, 1) + host::TimeSpan::FromSeconds(host::Time::TimeSinceStart()); };
    return c;
  }
  int ToastsShown() {
    int n = 0;
    for (auto* screen : {a, b, c})
      for (auto* child : screen->Owner()->Children())
        if (auto* item = child->GetComponent<vornix::Toast>(); item && item->Text == "Нажмите еще раз чтобы выйти") n++;
    return n;
  }
};

}  // namespace

TEST_F(BackTwice, ASecondPressWithinOneSecondActsAndALaterOneOnlyAsksAgain) {
  struct Case {
    BackTwiceAction action;
    double gap;
    bool acts;
  };
  const Case cases[] = {
      {BackTwiceAction::BACK, 0.8, true},
      {BackTwiceAction::EXIT, 0.8, true},
      {BackTwiceAction::BACK, 1.2, false},
      {BackTwiceAction::EXIT, 1.2, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(k.action) << " after " << k.gap << " s");
    host.RunFor(1);  // the previous case's slides end before the scene starts again
    Start();
    b->Show();
    onB->action = k.action;
    onB->lastBackBtnClickTime = host::DateTime::MinValue();
    counting->exits = 0;
    host.RunFor(2);  // earlier cases' toasts are gone

    Back();
    EXPECT_EQ(ToastsShown(), 1);
    EXPECT_EQ(nav().ActiveScreen(), b);  // the screen itself does not go back
    auto first = onB->lastBackBtnClickTime;
    host.RunFor(k.gap - 2 * host.FrameSeconds());
    Back();

    bool wentBack = nav().ActiveScreen() == a;
    EXPECT_EQ(wentBack, k.acts && k.action == BackTwiceAction::BACK);
    EXPECT_EQ(counting->exits, k.acts && k.action == BackTwiceAction::EXIT ? 1 : 0);
    EXPECT_EQ(ToastsShown(), k.acts ? 1 : 2);
    if (k.acts)
      EXPECT_EQ(onB->lastBackBtnClickTime, first);
    else
      EXPECT_GT(onB->lastBackBtnClickTime, first);
    // No toast on A either: the press that went back is not A's first press.
    EXPECT_EQ(onA->lastBackBtnClickTime, host::DateTime::MinValue());
  }
}

TEST_F(BackTwice, AConfirmationDoesNotRestartTheWindow) {
  Start();
  Back();  // A, set to leave the app
  host.RunFor(0.4);
  Back();
  host.RunFor(0.4);
  Back();  // still within one second of the first press
  EXPECT_EQ(counting->exits, 2);
  host.RunFor(0.4);
  Back();  // past it: asks again
  EXPECT_EQ(counting->exits, 2);
  EXPECT_EQ(ToastsShown(), 2);
}

TEST_F(BackTwice, OnlyTheActiveScreensComponentListens) {
  Start();  // A is active; B's component must stay quiet
  onB->action = BackTwiceAction::EXIT;
  Back();
  Back();
  EXPECT_EQ(onB->lastBackBtnClickTime, host::DateTime::MinValue());
  EXPECT_EQ(counting->exits, 1);  // A's
  EXPECT_TRUE(onB->Active() == false && onA->Active());
  EXPECT_EQ(onA->mainmenu.get(), a);
  EXPECT_EQ(onA->toastr.get(), toasts);
}

TEST_F(BackTwice, TheReleaseOfAConfirmedPressDoesNotGoBackAgain) {
  Start();
  c->Show();  // a plain screen: a release of the back key goes back from it
  b->Show();
  onB->action = BackTwiceAction::BACK;
  Back();
  host.RunFor(0.3);
  Back();
  EXPECT_EQ(nav().ActiveScreen(), c) << "one screen back, not two";
  host.RunFor(0.5);
  Back();  // a press of its own
  EXPECT_EQ(nav().ActiveScreen(), a);
}
