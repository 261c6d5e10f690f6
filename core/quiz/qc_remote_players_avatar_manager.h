#pragma once
// The row of player avatars of a race or a bot game on the quiz game screen: built when such a
// game starts, from every player in number order, and kept up to date from the screen's events
// (the local player's round results, the remote players' moves, each round's start). A
// single-player game hides the row.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/multiplayer/message_game_move.h"
#include "core/quiz/qc_remote_game_avatar.h"
#include "core/quiz/qs_screen_quiz_game_v1.h"
#include "host/scene/routine.h"

namespace vornix {

class QC_RemotePlayersAvatarManager : public host::Component {
 public:
  host::Ref<host::GameObject> panel;
  host::Ref<quiz::QS_Screen_QuizGame_v1> connectGameScript;
  host::Prefab avatarTemplate;
  // In row order; absent until the first row is built.
  std::optional<std::vector<host::Ref<QC_RemoteGameAvatar>>> avatars;

  // How long after a round's start the remote players' answers to it show.
  static constexpr double kMarkAnsweredSeconds = 1;

  void SetPlayers(const std::vector<std::shared_ptr<host::IUserProfile>>& players);
  // A row by names only: no profiles, pictures or highlight.
  void SetPlayers(const std::vector<std::string>& players);
  QC_RemoteGameAvatar* GetAvatar(const std::string& playerName) const;
  void SetPlayerState(const std::shared_ptr<host::IUserProfile>& player, EQuizRemoteGameAvaterState state);
  void SetPlayerState(int playerIndex, EQuizRemoteGameAvaterState state);
  void Show_AllQuestionsProgress();
  void Hide_AllQuestionsProgress();
  void USet_AllPlayersAnswerPictogramStateNone();

  // Subscribed at creation, so that the first game's start is not missed.
  void Awake() override;

 protected:
  // The local player as this manager knows it.
  virtual std::shared_ptr<host::IUserProfile> LocalProfile() const;
  // A new avatar's picture and highlight.
  virtual void Dress(QC_RemoteGameAvatar& avatar, host::IUserProfile& profile, const std::string& localName);
  virtual void RoundStarted();
  // Every remote player's mark from its answer to the round now running, if it has one.
  void MarkRemoteAnswersOfThisRound();
  // The position in the row of the avatar of this profile id, or -1.
  int IndexOfId(const std::string& id) const;
  QC_RemoteGameAvatar* At(std::size_t index) const;

 private:
  void Game_OnGameStart();
  void Game_OnRoundOver(game::EPlayerGiveAnswer overType);
  void Game_OnRemotePlayerMove(int playerId, const std::string& senderId, const multiplayer::MessageGameMove& move);
  QC_RemoteGameAvatar* AddAvatar();
  void EmptyPanel();
  host::Routine MarkAnsweredLater();

  host::RoutineHandle markRoutine_;
};

}  // namespace vornix
