#pragma once
// The settings screen: the back key closes the feedback frame first when it is open (a modal
// open over the screen is closed first anyway, as on every screen).
#include "core/feedback/q_feedback_frame.h"
#include "core/ui/q_screen.h"

namespace brainory {

class QS_Settings : public vornix::QScreen {
 public:
  host::Ref<vornix::feedback::QFeedbackFrame> feedback;

  void OnBackButtonClick() override;
};

}  // namespace brainory
