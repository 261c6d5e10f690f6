/*
 * Replaces three steps of the base avatar row: where the local profile comes from, which avatar is
 * highlighted, and which marks change when a round starts.
 */
#include "app/components/remote_players_avatar_manager.h"

namespace brainory {

using State = vornix::EQuizRemoteGameAvaterState;

std::shared_ptr<host::IUserProfile> RemotePlayersAvatarManager::LocalProfile() const {
  auto* screen = connectGameScript.get();
  return screen ? screen->m_MyUserProfile() : nullptr;
}

void RemotePlayersAvatarManager::Dress(vornix::QC_RemoteGameAvatar& avatar, host::IUserProfile& profile,
                                       const std::string& localName) {
  // An empty local name matches nobody, so players without a name are not highlighted by it.
  if (!localName.empty() && profile.userName() == localName) avatar.SetHighlight(true);
}

void RemotePlayersAvatarManager::RoundStarted() {
  if (!avatars) return;
  // The local player's old mark is cleared each round; a negative index means there is no avatar
  // for that id.
  if (auto local = LocalProfile(); local)
    if (int index = IndexOfId(local->id()); index >= 0) SetPlayerState(index, State::None);
  auto* screen = connectGameScript.get();
  if (screen && screen->IsMultiplayer && !screen->IsPlayWithBots) MarkRemoteAnswersOfThisRound();
}

}  // namespace brainory
