#include "app/components/game_players_row.h"

namespace brainory {

using State = vornix::AvatarMark;

std::shared_ptr<host::IUserProfile> GamePlayersRow::LocalProfile() const {
  auto* screen = gameScreen.get();
  return screen ? screen->MyProfile() : nullptr;
}

void GamePlayersRow::Dress(vornix::PlayerAvatar& avatar, host::IUserProfile& profile,
                                       const std::string& localName) {
  if (!localName.empty() && profile.userName() == localName) avatar.SetHighlight(true);
}

void GamePlayersRow::RoundStarted() {
  if (!avatars) return;
  if (auto local = LocalProfile(); local)
    if (int index = IndexOfId(local->id()); index >= 0) SetPlayerState(index, State::None);
  auto* screen = gameScreen.get();
  if (screen && screen->IsMultiplayer && !screen->isPlayWithBots) MarkRemoteAnswersOfThisRound();
}

}  // namespace brainory
