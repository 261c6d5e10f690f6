/*
 * Builds one avatar per player and turns the game screen's events into marks and points on them.
 * Awake subscribes, the game's start fills the row through SetPlayers, and later results and moves
 * find their avatar by profile id with IndexOfId, then work by its position in avatars. A round's
 * start clears the marks but leaves the points, and a second later MarkAnsweredLater restores the
 * marks of remote players who have already answered that round. A result or move whose player has
 * no avatar is logged and dropped.
 */
#include "core/quiz/qc_remote_players_avatar_manager.h"

#include "core/ui/extension_methods.h"
#include "host/base/log.h"

namespace vornix {

using game::EPlayerGiveAnswer;
using State = EQuizRemoteGameAvaterState;

void QC_RemotePlayersAvatarManager::Awake() {
  Component::Awake();
  EmptyPanel();
  auto* screen = connectGameScript.get();
  if (!screen) {
    host::Log::Error("QC_RemotePlayersAvatarManager on " + Owner()->Path() + ": no game screen");
    return;
  }
  Subscribe(screen->OnRemotePlayerMove, [this](int playerId, const std::string& senderId, const multiplayer::MessageGameMove& move) {
    Game_OnRemotePlayerMove(playerId, senderId, move);
  });
  Subscribe(screen->OnRoundOver, [this](EPlayerGiveAnswer overType) { Game_OnRoundOver(overType); });
  Subscribe(screen->OnGameStart, [this] { Game_OnGameStart(); });
  Subscribe(screen->OnRoundStart, [this] { RoundStarted(); });
}

std::shared_ptr<host::IUserProfile> QC_RemotePlayersAvatarManager::LocalProfile() const {
  auto* screen = connectGameScript.get();
  auto* manager = screen ? screen->manager.get() : nullptr;
  return manager ? manager->GetMyUserProfile() : nullptr;
}

void QC_RemotePlayersAvatarManager::EmptyPanel() { ExtensionMethods::ClearChilds(panel.get()); }

// Null when the panel or the template is missing or the template makes no avatar; both SetPlayers
// then skip that player.
QC_RemoteGameAvatar* QC_RemotePlayersAvatarManager::AddAvatar() {
  auto* parent = panel.get();
  if (!parent || !avatarTemplate.build) return nullptr;
  auto* avatar = host::Instantiate(avatarTemplate, parent)->GetComponent<QC_RemoteGameAvatar>();
  if (!avatar) host::Log::Error("QC_RemotePlayersAvatarManager: the avatar template has no QC_RemoteGameAvatar");
  return avatar;
}

void QC_RemotePlayersAvatarManager::SetPlayers(const std::vector<std::shared_ptr<host::IUserProfile>>& players) {
  auto local = LocalProfile();
  std::string localName = local ? local->userName() : std::string();
  EmptyPanel();
  // A new list drops the references to the avatars EmptyPanel has just removed.
  avatars.emplace();
  for (auto& profile : players) {
    auto* avatar = AddAvatar();
    // A player skipped here leaves no gap, so positions in avatars can differ from those in
    // players.
    if (!avatar) continue;
    avatar->user = profile;
    avatar->SetName(profile ? profile->userName() : std::string());
    avatar->SetState(State::None);
    if (profile) Dress(*avatar, *profile, localName);
    avatars->emplace_back(avatar);
  }
}

// These avatars get no user, so IndexOfId and GetAvatar pass over them; SetPlayerState can still
// reach them by position.
void QC_RemotePlayersAvatarManager::SetPlayers(const std::vector<std::string>& players) {
  EmptyPanel();
  avatars.emplace();
  for (auto& name : players) {
    auto* avatar = AddAvatar();
    if (!avatar) continue;
    avatar->SetName(name);
    avatar->SetState(State::None);
    avatars->emplace_back(avatar);
  }
}

void QC_RemotePlayersAvatarManager::Dress(QC_RemoteGameAvatar& avatar, host::IUserProfile& profile,
                                          const std::string& localName) {
  if (auto picture = profile.image())
    if (auto* image = avatar.avatar.get()) image->sprite = picture;
  // With no local name the highlight stays as the template has it.
  if (!localName.empty()) avatar.SetHighlight(profile.userName() == localName);
}

QC_RemoteGameAvatar* QC_RemotePlayersAvatarManager::At(std::size_t index) const {
  return avatars && index < avatars->size() ? (*avatars)[index].get() : nullptr;
}

int QC_RemotePlayersAvatarManager::IndexOfId(const std::string& id) const {
  if (!avatars) return -1;
  // Avatars that are gone or have no user are passed over, so a position returned here leads to an
  // existing avatar.
  for (std::size_t i = 0; i < avatars->size(); i++)
    if (auto* a = (*avatars)[i].get(); a && a->user && a->user->id() == id) return static_cast<int>(i);
  return -1;
}

QC_RemoteGameAvatar* QC_RemotePlayersAvatarManager::GetAvatar(const std::string& playerName) const {
  if (!avatars) return nullptr;
  for (auto& ref : *avatars)
    if (auto* a = ref.get(); a && a->user && a->user->userName() == playerName) return a;
  return nullptr;
}

void QC_RemotePlayersAvatarManager::SetPlayerState(const std::shared_ptr<host::IUserProfile>& player, State state) {
  int index = player ? IndexOfId(player->id()) : -1;
  if (index < 0) {
    host::Log::Warning("Cannot find player Ava: " + (player ? player->id() : std::string("none")));
    return;
  }
  // At finds an avatar here, since IndexOfId has just resolved the one at this position.
  At(static_cast<std::size_t>(index))->SetState(state);
}

void QC_RemotePlayersAvatarManager::SetPlayerState(int playerIndex, State state) {
  auto* avatar = playerIndex >= 0 ? At(static_cast<std::size_t>(playerIndex)) : nullptr;
  if (!avatar) {
    host::Log::Warning("Cannot find player Ava: playerIndex=" + std::to_string(playerIndex));
    return;
  }
  avatar->SetState(state);
}

void QC_RemotePlayersAvatarManager::Show_AllQuestionsProgress() {
  if (avatars)
    for (auto& a : *avatars)
      if (a) a->Show_QuestionProgressIndicatorPanel();
}

void QC_RemotePlayersAvatarManager::Hide_AllQuestionsProgress() {
  if (avatars)
    for (auto& a : *avatars)
      if (a) a->Hide_QuestionProgressIndicatorPanel();
}

void QC_RemotePlayersAvatarManager::USet_AllPlayersAnswerPictogramStateNone() {
  if (avatars)
    for (auto& a : *avatars)
      if (a) a->SetState(State::None);
}

void QC_RemotePlayersAvatarManager::Game_OnGameStart() {
  auto* screen = connectGameScript.get();
  if (!screen) return;
  bool together = screen->IsMultiplayer || screen->IsPlayWithBots;
  // A single-player game just hides the row; the avatars of an earlier game stay in it until the
  // next SetPlayers.
  if (auto* row = panel.get()) row->SetActive(together);
  if (together) SetPlayers(screen->AllPlayers());
}

void QC_RemotePlayersAvatarManager::RoundStarted() {
  if (!avatars) return;
  if (auto local = LocalProfile(); local)
    if (int index = IndexOfId(local->id()); index >= 0) SetPlayerState(index, State::None);
  USet_AllPlayersAnswerPictogramStateNone();
  // A wait left from a round begun less than a second ago would otherwise end early in this one
  // and show its answers too soon.
  StopRoutine(markRoutine_);
  markRoutine_ = StartRoutine(MarkAnsweredLater());
}

host::Routine QC_RemotePlayersAvatarManager::MarkAnsweredLater() {
  co_await host::WaitSeconds(kMarkAnsweredSeconds);
  auto* screen = connectGameScript.get();
  // Tested after the wait, as the game may have changed meanwhile. It also stops a single-player
  // game that still has an earlier game's row.
  if (screen && (screen->IsMultiplayer || screen->IsPlayWithBots) && !screen->RemotePlayers().empty())
    MarkRemoteAnswersOfThisRound();
}

// Sets marks but adds no points: Game_OnRemotePlayerMove adds the point when the move arrives, and
// a second one here would count the answer twice.
void QC_RemotePlayersAvatarManager::MarkRemoteAnswersOfThisRound() {
  auto* screen = connectGameScript.get();
  if (!screen) return;
  auto round = static_cast<std::size_t>(screen->roundIndex());
  for (auto& player : screen->RemotePlayers()) {
    if (!player || !player->profile) continue;
    int index = IndexOfId(player->profile->id());
    if (index < 0) continue;
    State state = State::None;
    // moves is read by round number: in round 2 a player with 3 moves is marked from moves[2],
    // while one with 2 moves has no answer to it yet and gets None.
    if (round < player->moves.size()) state = player->moves[round].isCorrectAnswer ? State::Positive : State::Negative;
    SetPlayerState(index, state);
  }
}

void QC_RemotePlayersAvatarManager::Game_OnRoundOver(EPlayerGiveAnswer overType) {
  auto* screen = connectGameScript.get();
  // An earlier game's avatars may remain in the hidden row; a single-player result must not reach
  // them.
  if (!screen || !(screen->IsMultiplayer || screen->IsPlayWithBots)) return;
  auto local = LocalProfile();
  int index = local ? IndexOfId(local->id()) : -1;
  if (index < 0) {
    host::Log::Warning("Cannot find local player Ava");
    return;
  }
  // Every outcome other than CORRECT_ANSWER counts as wrong.
  bool right = overType == EPlayerGiveAnswer::CORRECT_ANSWER;
  SetPlayerState(index, right ? State::Positive : State::Negative);
  At(static_cast<std::size_t>(index))->AddQuestionProgressIndicator(right);
}

void QC_RemotePlayersAvatarManager::Game_OnRemotePlayerMove(int playerId, const std::string& senderId,
                                                           const multiplayer::MessageGameMove& move) {
  int index = IndexOfId(senderId);
  // A room may name its participants apart from their players: the player's number finds it then.
  if (auto* screen = connectGameScript.get(); index < 0 && screen)
    for (auto& player : screen->RemotePlayers())
      if (player && player->Id == playerId && player->profile) index = IndexOfId(player->profile->id());
  if (index < 0) {
    host::Log::Warning("Cannot find player Ava: playerId=" + std::to_string(playerId));
    return;
  }
  // The next round's start clears the mark, while the point stays until the row is rebuilt.
  SetPlayerState(index, move.isCorrectAnswer ? State::Positive : State::Negative);
  At(static_cast<std::size_t>(index))->AddQuestionProgressIndicator(move.isCorrectAnswer);
}

}  // namespace vornix
