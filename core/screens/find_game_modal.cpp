// SPDX-License-Identifier: MIT
#include "core/screens/find_game_modal.h"

#include "core/multiplayer/race_manager.h"
#include "core/services/language.h"

namespace vornix::screens {

void FindGameModal::Awake() {
  Frame::Awake();
  // Raised with the joined players' names; ShowPeers then replaces the search text with them.
  Subscribe(multiplayer::RaceManager::OnPeersJoined,
            [this](const std::vector<std::string>& peers) { ShowPeers(peers); });
  // Puts the search text back whenever OnShow2 fires, so names from an earlier search do not
  // linger.
  Subscribe(OnShow2, [this] { SetText(Tr(kFindingText)); });
  if (auto* button = cancelBtn.get()) {
    // The click handler holds a Ref and tests it, so a button that outlives the frame raises
    // nothing.
    host::Ref<FindGameModal> self(this);
    button->onClick += [self] {
      if (self) self->OnCancel();
    };
  }
}

void FindGameModal::SetText(const std::string& text) {
  if (auto* t = messageText.get()) t->SetText(text);
}

void FindGameModal::ShowPeers(const std::vector<std::string>& peers) {
  std::string joined;
  // The separator goes in only once something is joined: "Ann" and "Bob" give "Ann, Bob", and an
  // empty list gives an empty string.
  for (auto& p : peers) joined += (joined.empty() ? "" : ", ") + p;
  SetText(Tr(kPeersText, joined));
}

}  // namespace vornix::screens
