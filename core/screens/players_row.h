// SPDX-License-Identifier: MIT
#pragma once
// The row of player avatars of a race or a bot game on the quiz game screen: built when such a
// game starts, from every player in number order, and kept up to date from the session's events
// (the local player's round results, the remote players' moves, each round's start). A
// single-player game hides the row.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game/game_session.h"
#include "core/multiplayer/messages/message_game_move.h"
#include "core/screens/player_avatar.h"
#include "host/scene/routine.h"

namespace vornix {

class PlayersRow : public host::Component {
 public:
  host::Ref<host::GameObject> panel;
  // The game whose players the row shows.
  host::Ref<game::GameSession> session;
  host::Prefab avatarTemplate;
  // In row order; absent until the first row is built.
  std::optional<std::vector<host::Ref<PlayerAvatar>>> avatars;

  // How long after a round's start the remote players' answers to it show.
  static constexpr double kMarkAnsweredSeconds = 1;

  void SetPlayers(const std::vector<std::shared_ptr<host::IUserProfile>>& players);
  // A row by names only: no profiles, pictures or highlight.
  void SetPlayers(const std::vector<std::string>& players);
  PlayerAvatar* GetAvatar(const std::string& playerName) const;
  void SetPlayerState(const std::shared_ptr<host::IUserProfile>& player, AvatarMark state);
  void SetPlayerState(int playerIndex, AvatarMark state);
  void ShowTrails();
  void HideTrails();
  void ClearMarks();

  // Subscribed at creation, so that the first game's start is not missed.
  void Awake() override;

 protected:
  // The local player, as the session knows it.
  std::shared_ptr<host::IUserProfile> LocalProfile() const;
  // A new avatar's picture and highlight.
  virtual void Dress(PlayerAvatar& avatar, host::IUserProfile& profile, const std::string& localName);
  virtual void RoundStarted();
  // Every remote player's mark from its answer to the round now running, if it has one.
  void MarkRemoteAnswersOfThisRound();
  // The position in the row of the avatar of this profile id, or -1.
  int IndexOfId(const std::string& id) const;
  PlayerAvatar* At(std::size_t index) const;

 private:
  void GameStarted();
  void RoundEnded(game::AnswerResult overType);
  void RemotePlayerMoved(int playerId, const std::string& senderId, const multiplayer::MessageGameMove& move);
  PlayerAvatar* AddAvatar();
  void EmptyPanel();
  host::Routine MarkAnsweredLater();

  host::RoutineHandle markRoutine_;
};

}  // namespace vornix
