// SPDX-License-Identifier: MIT
#pragma once
// The game layer's avatar row: as the library's, but avatars get no pictures and only the local
// player's is highlighted, and the remote players' marks of a new round show at once and only in
// a race (a bot game's come with their moves).
#include "core/screens/players_row.h"

namespace brainory {

class GamePlayersRow : public vornix::PlayersRow {
 protected:
  void Dress(vornix::PlayerAvatar& avatar, host::IUserProfile& profile, const std::string& localName) override;
  void RoundStarted() override;
};

}  // namespace brainory
