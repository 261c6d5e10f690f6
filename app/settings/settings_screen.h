// SPDX-License-Identifier: MIT
#pragma once
// The settings screen: the back key closes the feedback frame first when it is open (a modal
// open over the screen is closed first anyway, as on every screen).
#include "core/screens/feedback_frame.h"
#include "core/ui/screen.h"

namespace brainory {

class SettingsScreen : public vornix::Screen {
 public:
  host::Ref<vornix::feedback::FeedbackFrame> feedback;

  void OnBackButtonClick() override;
};

}  // namespace brainory
