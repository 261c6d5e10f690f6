// SPDX-License-Identifier: MIT
#include "app/startup/settings_function.h"

#include "host/scene/input.h"

namespace brainory {

// Asks the host for the current state each time, keeping no flag here.
void SettingsFunction::ToggleFullscreen() { host::Screen::SetFullScreen(!host::Screen::FullScreen()); }

}  // namespace brainory
