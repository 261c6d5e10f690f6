/*
 * Keeps the status text current: each show resets it to the search text, and the race manager's
 * peers event replaces it with the joined players. The cancel button only raises OnCancel, leaving
 * the reaction to its subscribers.
 */
#include "core/quiz/q_modal_mp_find_game.h"

#include "core/multiplayer/race_manager.h"
#include "core/services/q_language_service.h"

namespace vornix::quiz {

void QModal_MP_findGame::Awake() {
  QFrame::Awake();
  Subscribe(multiplayer::RaceManager::eOnPeersConnected,
            [this](const std::vector<std::string>& peers) { RaceManager_eOnPeersConnected(peers); });
  Subscribe(OnShow2, [this] { SetText(Tr(kFindingText)); });
  if (auto* button = cancelBtn.get()) {
    host::Ref<QModal_MP_findGame> self(this);
    button->onClick += [self] {
      if (self) self->OnCancel();
    };
  }
}

void QModal_MP_findGame::SetText(const std::string& text) {
  if (auto* t = messageText.get()) t->SetText(text);
}

void QModal_MP_findGame::RaceManager_eOnPeersConnected(const std::vector<std::string>& peers) {
  std::string joined;
  // The separator is skipped before the first name, so A and B give "A, B".
  for (auto& p : peers) joined += (joined.empty() ? "" : ", ") + p;
  SetText(Tr(kPeersText, joined));
}

}  // namespace vornix::quiz
