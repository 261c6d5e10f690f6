// SPDX-License-Identifier: MIT
#pragma once
// What the loading page shows while the game starts: the step under way with a progress bar,
// or what went wrong.
#include <string>

#include "core/ui/progress_bar.h"
#include "host/scene/graphics.h"

namespace brainory {

class LoadingPage : public host::Component {
 public:
  host::Ref<vornix::ProgressBar> progress;
  host::Ref<host::Text> stepText;
  // Hidden until a failure; the progress bar, the step and the busy sign go then.
  host::Ref<host::Text> errorText;
  host::Ref<host::GameObject> busy;

  void ShowStep(const std::string& title, float fraction);
  void ShowError(const std::string& text);
  bool ShowsError() const { return failed_; }

 private:
  bool failed_ = false;
};

}  // namespace brainory
