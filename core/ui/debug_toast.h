// SPDX-License-Identifier: MIT
#pragma once
// A debug console: toasts and log lines mirrored into an on-screen text.
#include <functional>
#include <string>
#include <string_view>

#include "core/ui/game_manager.h"
#include "host/scene/graphics.h"

namespace vornix {

class DebugToast {
 public:
  // Empty until a console installs itself.
  static std::function<void(std::string_view)>& onLog();
  // Hands the text to the console; nothing without one.
  static void Log(std::string_view text);
};

class LogConsole : public host::Component, public ManagerLoadedListener {
 public:
  host::Ref<host::Text> consoleText;

  // Mirrors every toast of the game manager's toast manager and installs itself as the sink.
  void ManagerLoaded(GameManager* manager) override;
  // Appends a line break and the text.
  void Log(std::string_view text);
  void OnDestroy() override;

 private:
  bool installed_ = false;
};

}  // namespace vornix
