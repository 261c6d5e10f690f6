// SPDX-License-Identifier: MIT
#include "app/components/game_players_row.h"

namespace brainory {

using State = vornix::AvatarMark;

// Highlights the avatar whose user name equals the local one, and clears the local player's mark,
// found by id, when a round starts. An empty local name highlights nobody, even if a profile's
// name is empty too.
void GamePlayersRow::Dress(vornix::PlayerAvatar& avatar, host::IUserProfile& profile,
                                       const std::string& localName) {
  if (!localName.empty() && profile.userName() == localName) avatar.SetHighlight(true);
}

void GamePlayersRow::RoundStarted() {
  if (!avatars) return;
  if (auto local = LocalProfile(); local)
    if (int index = IndexOfId(local->id()); index >= 0) SetPlayerState(index, State::None);
  auto* game = session.get();
  if (game && game->isMultiplayer && !game->isPlayWithBots) MarkRemoteAnswersOfThisRound();
}

}  // namespace brainory
