// SPDX-License-Identifier: MIT
#pragma once
// The frame a race shows while it looks for an opponent: a status text and a cancel button.
#include <string>
#include <vector>

#include "core/ui/frame.h"
#include "host/base/event.h"
#include "host/scene/controls.h"

namespace vornix::screens {

class FindGameModal : public Frame {
 public:
  // The keys of its texts: the search, and the players that joined.
  static constexpr const char* kFindingText = "findgame.finding";
  static constexpr const char* kPeersText = "findgame.peers";

  host::Ref<host::Text> messageText;
  host::Ref<host::Button> cancelBtn;
  // The player cancelled the search.
  host::Event<> OnCancel;

  // Hooked up at creation, so the first show already sets the text.
  void Awake() override;
  void SetText(const std::string& text);

 private:
  void ShowPeers(const std::vector<std::string>& peers);
};

}  // namespace vornix::screens
