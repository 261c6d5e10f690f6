// SPDX-License-Identifier: MIT
#pragma once
// Starts Play Games and signs the player in; it sits on the application manager's object.
#include <functional>

#include "core/multiplayer/google_play_services_serialization.h"
#include "host/scene/game_object.h"

namespace brainory {

class GooglePlayServices : public host::Component, public vornix::multiplayer::GooglePlayServicesSerialization {
 public:
  // Saved games on, debug logging on, Play Games the engine's social platform, then an
  // interactive sign-in: the callback hears whether it succeeded, and on success Play Games'
  // pop-ups go to the top of the screen. A failure to start is logged; the callback is then not
  // called.
  void StartFromManager(std::function<void(bool)> callback);
};

}  // namespace brainory
