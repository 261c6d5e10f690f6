#pragma once
// The game layer's avatar row: as the library's, but the local player comes from the game
// screen, avatars get no pictures and only the local player's is highlighted, and the remote
// players' marks of a new round show at once and only in a race (a bot game's come with their
// moves).
#include "core/quiz/qc_remote_players_avatar_manager.h"

namespace brainory {

class RemotePlayersAvatarManager : public vornix::QC_RemotePlayersAvatarManager {
 protected:
  std::shared_ptr<host::IUserProfile> LocalProfile() const override;
  void Dress(vornix::QC_RemoteGameAvatar& avatar, host::IUserProfile& profile, const std::string& localName) override;
  void RoundStarted() override;
};

}  // namespace brainory
