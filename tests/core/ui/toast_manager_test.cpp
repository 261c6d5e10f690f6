// SPDX-License-Identifier: MIT
// Toasts: made from the template over the current screen, hidden and destroyed on time,
// overlapping when shown close together.
#include <gtest/gtest.h>

#include "core/ui/debug_toast.h"
#include "tests/core/ui/ui_fixture.h"

using ui_test::UiScene;
using vornix::Toast;

namespace {

// Follows toasts from the call that raises one to their removal, on the shared scene of manager
// and screens. Tests that expect a toast call Start first, because Show needs an active screen to
// put the toast under; host time then carries it through its hide and its destruction. Progress is
// read from the animator's last trigger and from the number of live toasts on the screen. The last
// test checks that the debug console receives the same texts.
class Toasts : public UiScene {
 protected:
  std::vector<Toast*> raised;
  // Records only toasts shown after this call, so it has to come before Show.
  void Watch() {
    toasts->OnShowToast += [this](Toast* item) { raised.push_back(item); };
  }
  std::size_t ToastsOn(host::GameObject* screen) {
    std::size_t n = 0;
    // Looks at direct children only and leaves out those already marked for destruction, which can
    // still be in the list.
    for (auto* child : screen->Children())
      if (child->GetComponent<Toast>() && !child->IsDestroyPending()) n++;
    return n;
  }
};

}  // namespace

TEST_F(Toasts, AToastShowsOverTheCurrentScreenThenHidesAndGoes) {
  Start();
  Watch();
  Toast* item = toasts->Show("Сохранено");
  ASSERT_NE(item, nullptr);
  host::GameObject* toast = item->Owner();
  EXPECT_EQ(toast->Parent(), a->Owner());
  EXPECT_EQ(toast->Transform().localPosition, (host::Vector3{0, 0, 0}));
  EXPECT_EQ(item->Text, "Сохранено");
  EXPECT_EQ(raised, std::vector<Toast*>{item});
  auto* animator = toast->GetComponent<host::Animator>();
  EXPECT_EQ(animator->LastTrigger(), "show");
  host.Frame();
  EXPECT_EQ(host.ShownText("Screen_A/Toast/Label"), "Сохранено");

  // Not counting the single frame above, the checks fall at 1.4 s (still shown), 1.55 s (hiding),
  // 1.95 s (still there) and 2.1 s (gone). That brackets a stay of 1.5 s and a fade of about 0.5
  // s.
  host.RunFor(1.4);
  EXPECT_EQ(animator->LastTrigger(), "show");
  host.RunFor(0.15);
  EXPECT_EQ(animator->LastTrigger(), "hide");
  host.RunFor(0.4);
  EXPECT_EQ(ToastsOn(a->Owner()), 1u);
  host.RunFor(0.15);
  EXPECT_EQ(ToastsOn(a->Owner()), 0u);
}

TEST_F(Toasts, TwoToastsShownCloseTogetherAreBothVisible) {
  Start();
  toasts->Show("Первый");
  host.RunFor(0.2);
  // Asks for 3 s, so at the last check this toast is about 1.85 s old and still up, while the
  // first has passed 2 s.
  toasts->Show("Второй", 3);
  host.Frame();
  EXPECT_EQ(ToastsOn(a->Owner()), 2u);
  // Counts in the draw list, since being a child of the screen does not prove that a toast is
  // drawn.
  int shown = 0;
  for (auto& item : host.LastDrawList().items)
    if (item.text() && (item.text()->text == "Первый" || item.text()->text == "Второй")) shown++;
  EXPECT_EQ(shown, 2);
  host.RunFor(1.85);  // the first one went 2 s after it was shown, 1.5 s plus its fade
  EXPECT_EQ(ToastsOn(a->Owner()), 1u);
}

TEST_F(Toasts, NoToastWithoutAManagerOrAScreenToShowOver) {
  host.Frame();  // the toast manager found the manager, which has no navigator yet
  EXPECT_EQ(toasts->Show("Нет экрана"), nullptr);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "no active screen"));

  // Empties the services, so the toast manager made next finds no game manager at all, unlike the
  // one above, which had a manager without a navigator.
  vornix::DependencyService::Cleanup();
  auto* lone = host::GameObject::Create("Lone")->AddComponent<vornix::ToastManager>();
  host.Frame();
  EXPECT_EQ(lone->Show("Тихо"), nullptr);
}

TEST_F(Toasts, AToastOnAScreenThatWentAwayStillGoesOnTime) {
  Start();
  toasts->Show("Ушёл");
  a->FrameHide();
  // Longer than the 2 s life of a toast, and spent entirely with its screen hidden.
  host.RunFor(2.5);
  a->FrameShow();
  host.Frame();
  EXPECT_EQ(ToastsOn(a->Owner()), 0u);
}

TEST_F(Toasts, TheDebugConsoleMirrorsToastsAndLogLines) {
  auto* consoleObj = host::GameObject::Create("Console");
  auto* console = consoleObj->AddComponent<vornix::LogConsole>();
  console->consoleText = consoleObj->AddComponent<host::Text>();
  EXPECT_NO_THROW(vornix::DebugToast::Log("lost"));  // no sink yet
  Start();
  toasts->Show("Тост");
  vornix::DebugToast::Log("строка");
  // Each entry is put after a line break, hence the leading one. "lost" is absent: lines logged
  // before the console listens are not kept for it.
  EXPECT_EQ(console->consoleText->text, "\nТост\nстрока");
  host::Destroy(consoleObj);
  host.Frame();
  EXPECT_NO_THROW(vornix::DebugToast::Log("after"));
}
