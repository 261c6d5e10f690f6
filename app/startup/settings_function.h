// SPDX-License-Identifier: MIT
#pragma once
// Settings controls that need no screen of their own.
#include "host/scene/game_object.h"

namespace brainory {

class SettingsFunction : public host::Component {
 public:
  // Full screen on or off, the opposite of now.
  void ToggleFullscreen();
};

}  // namespace brainory
