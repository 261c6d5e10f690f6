// SPDX-License-Identifier: MIT
#include "core/screens/players_row.h"

#include "core/ui/scene_helpers.h"
#include "host/base/log.h"

namespace vornix {

using game::AnswerResult;
using State = AvatarMark;

// Turns the session's events into marks and trail points on a row of avatars. GameStarted builds
// the row from the players' profiles; later events look an avatar up by profile id with IndexOfId,
// then set its mark and, for an answer, add a trail point. RoundStarted wipes the marks and, after
// a delay, puts back those of remote players who have already answered. Avatars made from names
// alone carry no profile, so these lookups pass over them. Without a session, Awake still empties
// the panel but subscribes to nothing.
void PlayersRow::Awake() {
  Component::Awake();
  EmptyPanel();
  auto* game = session.get();
  if (!game) {
    host::Log::Error("PlayersRow on " + Owner()->Path() + ": no game session");
    return;
  }
  Subscribe(game->OnRemotePlayerMove, [this](int playerId, const std::string& senderId, const multiplayer::MessageGameMove& move) {
    RemotePlayerMoved(playerId, senderId, move);
  });
  Subscribe(game->OnRoundOver, [this](AnswerResult overType) { RoundEnded(overType); });
  Subscribe(game->OnGameStart, [this] { GameStarted(); });
  Subscribe(game->OnRoundStart, [this](const std::shared_ptr<Question>&, int) { RoundStarted(); });
}

std::shared_ptr<host::IUserProfile> PlayersRow::LocalProfile() const {
  auto* game = session.get();
  return game ? game->MyProfile() : nullptr;
}

void PlayersRow::EmptyPanel() { SceneHelpers::ClearChildren(panel.get()); }

// Null when the panel or the template is not set, or when the built object lacks a PlayerAvatar;
// both SetPlayers then leave that player out.
PlayerAvatar* PlayersRow::AddAvatar() {
  auto* parent = panel.get();
  if (!parent || !avatarTemplate.build) return nullptr;
  auto* avatar = host::Instantiate(avatarTemplate, parent)->GetComponent<PlayerAvatar>();
  if (!avatar) host::Log::Error("PlayersRow: the avatar template has no PlayerAvatar");
  return avatar;
}

// Replaces the whole row. A player whose avatar cannot be built is skipped, so positions in
// avatars may run behind those in players. A null profile still gets an avatar, with an empty
// name, which no lookup by id or name will find.
void PlayersRow::SetPlayers(const std::vector<std::shared_ptr<host::IUserProfile>>& players) {
  auto local = LocalProfile();
  std::string localName = local ? local->userName() : std::string();
  EmptyPanel();
  avatars.emplace();
  for (auto& profile : players) {
    auto* avatar = AddAvatar();
    if (!avatar) continue;
    avatar->user = profile;
    avatar->SetName(profile ? profile->userName() : std::string());
    avatar->SetState(State::None);
    if (profile) Dress(*avatar, *profile, localName);
    avatars->emplace_back(avatar);
  }
}

void PlayersRow::SetPlayers(const std::vector<std::string>& players) {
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

void PlayersRow::Dress(PlayerAvatar& avatar, host::IUserProfile& profile,
                                          const std::string& localName) {
  if (auto picture = profile.image())
    if (auto* image = avatar.avatar.get()) image->sprite = picture;
  // Without a known local name the highlight is left as the template has it.
  if (!localName.empty()) avatar.SetHighlight(profile.userName() == localName);
}

// Null for an absent row, an index past its end or an avatar that is gone, so callers need only
// one check.
PlayerAvatar* PlayersRow::At(std::size_t index) const {
  return avatars && index < avatars->size() ? (*avatars)[index].get() : nullptr;
}

// An avatar that is gone is passed over but keeps its place, so the result still fits At. If an id
// occurs twice, the first one is found.
int PlayersRow::IndexOfId(const std::string& id) const {
  if (!avatars) return -1;
  for (std::size_t i = 0; i < avatars->size(); i++)
    if (auto* a = (*avatars)[i].get(); a && a->user && a->user->id() == id) return static_cast<int>(i);
  return -1;
}

PlayerAvatar* PlayersRow::GetAvatar(const std::string& playerName) const {
  if (!avatars) return nullptr;
  for (auto& ref : *avatars)
    if (auto* a = ref.get(); a && a->user && a->user->userName() == playerName) return a;
  return nullptr;
}

void PlayersRow::SetPlayerState(const std::shared_ptr<host::IUserProfile>& player, State state) {
  int index = player ? IndexOfId(player->id()) : -1;
  if (index < 0) {
    host::Log::Warning("Cannot find player Ava: " + (player ? player->id() : std::string("none")));
    return;
  }
  // At needs no null check here: IndexOfId returns only the position of an avatar it has just
  // reached.
  At(static_cast<std::size_t>(index))->SetState(state);
}

void PlayersRow::SetPlayerState(int playerIndex, State state) {
  auto* avatar = playerIndex >= 0 ? At(static_cast<std::size_t>(playerIndex)) : nullptr;
  if (!avatar) {
    host::Log::Warning("Cannot find player Ava: playerIndex=" + std::to_string(playerIndex));
    return;
  }
  avatar->SetState(state);
}

void PlayersRow::ShowTrails() {
  if (avatars)
    for (auto& a : *avatars)
      if (a) a->ShowTrail();
}

void PlayersRow::HideTrails() {
  if (avatars)
    for (auto& a : *avatars)
      if (a) a->HideTrail();
}

void PlayersRow::ClearMarks() {
  if (avatars)
    for (auto& a : *avatars)
      if (a) a->SetState(State::None);
}

// A single-player game only deactivates the panel; the avatars of an earlier game stay in the
// list. RoundEnded and MarkAnsweredLater therefore depend on their own check of the kind of game.
void PlayersRow::GameStarted() {
  auto* game = session.get();
  if (!game) return;
  bool together = game->isMultiplayer || game->isPlayWithBots;
  if (auto* row = panel.get()) row->SetActive(together);
  if (together) SetPlayers(game->PlayerProfiles());
}

void PlayersRow::RoundStarted() {
  if (!avatars) return;
  if (auto local = LocalProfile(); local)
    if (int index = IndexOfId(local->id()); index >= 0) SetPlayerState(index, State::None);
  ClearMarks();
  // Only one wait may be pending: without this, a round starting within the delay would leave the
  // previous round's routine running beside the new one.
  StopRoutine(markRoutine_);
  markRoutine_ = StartRoutine(MarkAnsweredLater());
}

// A remote move may arrive before the round starts here, and RoundStarted then clears its mark.
// This brings the mark back from the stored moves. The session is fetched after the wait because
// it may have changed meanwhile.
host::Routine PlayersRow::MarkAnsweredLater() {
  co_await host::WaitSeconds(kMarkAnsweredSeconds);
  auto* game = session.get();
  if (game && (game->isMultiplayer || game->isPlayWithBots) && !game->RemotePlayers().empty())
    MarkRemoteAnswersOfThisRound();
}

void PlayersRow::MarkRemoteAnswersOfThisRound() {
  auto* game = session.get();
  if (!game) return;
  auto round = static_cast<std::size_t>(game->roundIndex());
  for (auto& player : game->RemotePlayers()) {
    if (!player || !player->profile) continue;
    int index = IndexOfId(player->profile->id());
    if (index < 0) continue;
    State state = State::None;
    // A player's moves are indexed by round: in round 2, a player with three moves is marked from
    // moves[2], while one with only two has not answered yet and gets None.
    if (round < player->moves.size()) state = player->moves[round].isCorrectAnswer ? State::Positive : State::Negative;
    SetPlayerState(index, state);
  }
}

void PlayersRow::RoundEnded(AnswerResult overType) {
  auto* game = session.get();
  if (!game || !(game->isMultiplayer || game->isPlayWithBots)) return;
  auto local = LocalProfile();
  int index = local ? IndexOfId(local->id()) : -1;
  if (index < 0) {
    host::Log::Warning("Cannot find local player Ava");
    return;
  }
  // Any result other than CORRECT_ANSWER counts as wrong, both for the mark and for the trail.
  bool right = overType == AnswerResult::CORRECT_ANSWER;
  SetPlayerState(index, right ? State::Positive : State::Negative);
  At(static_cast<std::size_t>(index))->AddTrailPoint(right);
}

void PlayersRow::RemotePlayerMoved(int playerId, const std::string& senderId,
                                                           const multiplayer::MessageGameMove& move) {
  int index = IndexOfId(senderId);
  // A room may name its participants apart from their players: the player's number finds it then.
  if (auto* game = session.get(); index < 0 && game)
    for (auto& player : game->RemotePlayers())
      if (player && player->number == playerId && player->profile) index = IndexOfId(player->profile->id());
  if (index < 0) {
    host::Log::Warning("Cannot find player Ava: playerId=" + std::to_string(playerId));
    return;
  }
  SetPlayerState(index, move.isCorrectAnswer ? State::Positive : State::Negative);
  // The remote trail grows only here, one point per move. MarkRemoteAnswersOfThisRound must set
  // marks alone, or an answer would be counted twice.
  At(static_cast<std::size_t>(index))->AddTrailPoint(move.isCorrectAnswer);
}

}  // namespace vornix
