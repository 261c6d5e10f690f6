// SPDX-License-Identifier: MIT
#pragma once
// A small scene that shows the UI framework at work: a main screen with buttons that push a
// second screen, show a toast and open a modal, and a second screen that goes back on a second
// press of the back key. Used by the UI tests and by the brainory_ui_sample program.
#include "core/ui/back_pressed_twice.h"
#include "core/ui/game_manager_base.h"
#include "core/ui/modal.h"
#include "core/ui/screen.h"
#include "core/ui/toast_manager.h"

namespace brainory {

// Object names and paths tests click or read.
struct UiSampleNames {
  static constexpr const char* kMain = "Screen_Main";
  static constexpr const char* kSecond = "Screen_Second";
  static constexpr const char* kModal = "Modal_Confirm";
  static constexpr const char* kNextButton = "Screen_Main/Next";
  static constexpr const char* kToastButton = "Screen_Main/ShowToast";
  static constexpr const char* kModalButton = "Screen_Main/OpenModal";
  static constexpr const char* kBackButton = "Screen_Second/Back";
  static constexpr const char* kOkButton = "Modal_Confirm/Panel/OK";
  static constexpr const char* kCancelButton = "Modal_Confirm/Panel/Cancel";
  static constexpr const char* kToastText = "Привет! Это тост.";
};

// The screens' background colours (screenshots are checked against them).
struct UiSampleColors {
  static constexpr host::Color kMainBackground = host::Color::FromBytes(236, 241, 250);
  static constexpr host::Color kSecondBackground = host::Color::FromBytes(214, 240, 222);
  static constexpr host::Color kToast{0.1f, 0.12f, 0.16f, 0.95f};
};

// The second screen leaves the back key to its back-twice component, except to close a modal.
class SecondScreen : public vornix::Screen {
 public:
  void OnBackButtonClick() override;
};

struct UiSample {
  host::Ref<vornix::GameManagerBase> manager;
  host::Ref<vornix::ToastManager> toasts;
  host::Ref<vornix::Screen> main;
  host::Ref<SecondScreen> second;
  host::Ref<vornix::Modal> modal;
  host::Ref<vornix::BackPressedTwice> backTwice;
};

// Builds the scene in the active scene and registers its game manager.
UiSample BuildUiSample();
// What start-up does once the scene ran a frame: initialise the manager, hide every screen and
// frame, and show the main screen.
void StartUiSample(UiSample& sample);

}  // namespace brainory
