// SPDX-License-Identifier: MIT
#pragma once
// A text that shows the interface text of its key and follows the interface language when it
// changes while the game runs.
#include <string>
#include <vector>

#include "host/base/event.h"
#include "host/scene/game_object.h"
#include "host/scene/graphics.h"

namespace vornix {

class LocalizedText : public host::Component {
 public:
  std::string key;
  // What fills the text's {0}, {1}...
  std::vector<std::string> args;
  host::Ref<host::Text> text;

  // Shows the key's text at once (the object may be inactive) and keeps following it.
  static LocalizedText* Attach(host::Text* text, std::string key, std::vector<std::string> args = {});

  void Apply();
  void Awake() override;

 private:
  host::Subscription languageChanged_;
};

}  // namespace vornix
