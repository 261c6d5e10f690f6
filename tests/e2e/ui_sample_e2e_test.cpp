// SPDX-License-Identifier: MIT
// The UI sample played headless as a player would: push the second screen, go back with the
// back key pressed twice, open a modal and close it with the back key.
#include <gtest/gtest.h>

#include "app/ui_sample/ui_sample.h"
#include "core/services/dependency_service.h"
#include "core/ui/screen_navigator.h"
#include "core/ui/toast.h"
#include "host/base/log.h"
#include "host/headless/headless_host.h"

using brainory::UiSampleNames;

namespace {

class UiSampleGame : public ::testing::Test {
 protected:
  host::headless::HeadlessHost host;
  host::LogCapture log;
  brainory::UiSample sample;

  void SetUp() override {
    vornix::DependencyService::Cleanup();
    sample = brainory::BuildUiSample();
    host.Frame();
    brainory::StartUiSample(sample);
    host.Frame();
  }
  void TearDown() override { vornix::DependencyService::Cleanup(); }

  vornix::ScreenNavigator& nav() { return *sample.manager->Navigator(); }
  bool Active(const char* name) { return host.Find(name)->ActiveInHierarchy(); }
  void Back() {
    host.PressBack();
    host.Frame();
    host.ReleaseBack();
    host.Frame();
  }
  bool ToastShowing(const std::string& text) {
    for (auto& item : host.LastDrawList().items)
      if (item.text() && item.text()->text == text) return true;
    return false;
  }
};

}  // namespace

TEST_F(UiSampleGame, PushGoBackTwiceAndCloseAModalWithTheBackKey) {
  ASSERT_EQ(nav().ActiveScreen(), sample.main.get());
  EXPECT_TRUE(host.IsShown("Screen_Main/Title"));
  EXPECT_FALSE(Active(UiSampleNames::kSecond));

  // Push the second screen with its slide; the main one goes once the 300 ms have passed.
  ASSERT_NE(host.Click(UiSampleNames::kNextButton), nullptr);
  EXPECT_EQ(nav().ActiveScreen(), sample.second.get());
  EXPECT_TRUE(Active(UiSampleNames::kMain));
  EXPECT_TRUE(sample.second->InTransition());
  host.RunFor(0.25);
  EXPECT_TRUE(Active(UiSampleNames::kMain));
  host.RunFor(0.07);
  EXPECT_FALSE(Active(UiSampleNames::kMain));
  EXPECT_FALSE(sample.second->InTransition());
  EXPECT_EQ(host.ShownText("Screen_Second/Title"), "Второй экран");

  // One press asks for another; the second within a second goes back.
  Back();
  EXPECT_EQ(nav().ActiveScreen(), sample.second.get());
  EXPECT_TRUE(ToastShowing("Нажмите еще раз чтобы выйти"));
  host.RunFor(0.3);
  Back();
  EXPECT_EQ(nav().ActiveScreen(), sample.main.get());
  EXPECT_TRUE(Active(UiSampleNames::kMain));
  EXPECT_FALSE(nav().CanGoBack());
  host.RunFor(0.35);
  EXPECT_FALSE(Active(UiSampleNames::kSecond));
  EXPECT_TRUE(host.IsShown("Screen_Main/Title"));

  // The modal: over the main screen, closed by the back key with its own slide.
  ASSERT_NE(host.Click(UiSampleNames::kModalButton), nullptr);
  host.RunFor(0.15);
  EXPECT_TRUE(host.IsShown("Modal_Confirm/Panel/Question"));
  EXPECT_EQ(sample.modal->parent.get(), sample.main.get());
  EXPECT_EQ(sample.modal->canvas->sortingOrder, 13);
  // A click on the main screen's button under it lands on the modal instead.
  host.Click(UiSampleNames::kNextButton);
  EXPECT_EQ(nav().ActiveScreen(), sample.main.get());

  Back();
  EXPECT_TRUE(nav().ModalList().empty());
  EXPECT_TRUE(sample.modal->InTransition());
  host.RunFor(0.15);
  EXPECT_FALSE(Active(UiSampleNames::kModal));
  EXPECT_EQ(nav().ActiveScreen(), sample.main.get());
  EXPECT_TRUE(Active(UiSampleNames::kMain));
  EXPECT_EQ(log.Count(host::LogLevel::Error), 0);
}

TEST_F(UiSampleGame, TheModalsButtonsCloseItAndTheToastButtonShowsAToast) {
  host.Click(UiSampleNames::kModalButton);
  host.RunFor(0.15);
  host.Click(UiSampleNames::kOkButton);
  host.RunFor(0.15);
  EXPECT_FALSE(Active(UiSampleNames::kModal));

  host.Click(UiSampleNames::kModalButton);
  host.RunFor(0.15);
  host.Click(UiSampleNames::kCancelButton);
  host.RunFor(0.15);
  EXPECT_FALSE(Active(UiSampleNames::kModal));
  EXPECT_TRUE(nav().ModalList().empty());

  host.Click(UiSampleNames::kToastButton);
  host.Frame();
  EXPECT_TRUE(ToastShowing(UiSampleNames::kToastText));
  host.RunFor(2.1);
  EXPECT_FALSE(ToastShowing(UiSampleNames::kToastText));
}

TEST_F(UiSampleGame, TheSecondScreensBackButtonGoesBackAtOnce) {
  host.Click(UiSampleNames::kNextButton);
  host.RunFor(0.4);
  host.Click(UiSampleNames::kBackButton);
  EXPECT_EQ(nav().ActiveScreen(), sample.main.get());
}
