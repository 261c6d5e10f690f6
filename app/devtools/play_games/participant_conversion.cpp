// SPDX-License-Identifier: MIT
#include "app/devtools/play_games/participant_conversion.h"

#include <stdexcept>

namespace brainory {

namespace {

// The two status lists hold the same values in the same order.
template <class To, class From>
To Status(From status) {
  // The number is carried over unchecked, so a status added to or moved in one list needs the same
  // edit in the other; otherwise a participant silently arrives with a different status.
  return static_cast<To>(static_cast<int>(status));
}

// Marked noreturn so that the two single-invitation overloads, which promise a pointer, can end in
// this call without a return statement.
[[noreturn]] void NotImplemented() { throw std::logic_error("ParticipantConversion > invitations: not implemented"); }

}  // namespace

// The nested player goes through its own overload, so a participant without a player becomes a
// converted participant whose player is null.
std::shared_ptr<own::Participant> ParticipantConversion::Convert(const std::shared_ptr<gp::Participant>& p) {
  if (!p) return nullptr;
  return std::make_shared<own::Participant>(p->displayName, p->participantId, Status<own::ParticipantStatus>(p->status),
                                            Convert(p->player), p->connectedToRoom);
}

std::shared_ptr<gp::Participant> ParticipantConversion::Convert(const std::shared_ptr<own::Participant>& p) {
  if (!p) return nullptr;
  // The braces fill the record by position, so these values must stay in the order name, id,
  // status, player, connected.
  return std::make_shared<gp::Participant>(gp::Participant{p->DisplayName(), p->ParticipantId(),
                                                           Status<gp::ParticipantStatus>(p->Status()), Convert(p->Player()),
                                                           p->IsConnectedToRoom()});
}

own::ParticipantList ParticipantConversion::Convert(const gp::ParticipantList& participants) {
  own::ParticipantList out;
  out.reserve(participants.size());
  // A null entry is kept as a null entry, so an index into the result means the same participant
  // as in the input.
  for (auto& p : participants) out.push_back(Convert(p));
  return out;
}

gp::ParticipantList ParticipantConversion::Convert(const own::ParticipantList& participants) {
  gp::ParticipantList out;
  out.reserve(participants.size());
  for (auto& p : participants) out.push_back(Convert(p));
  return out;
}

std::shared_ptr<own::Player> ParticipantConversion::Convert(const std::shared_ptr<gp::Player>& player) {
  if (!player) return nullptr;
  // A new Player is built on each call, so converting one participant twice gives two distinct
  // players; compare ids, not addresses.
  return std::make_shared<own::Player>(player->userName(), player->id(), player->AvatarURL());
}

std::shared_ptr<gp::Player> ParticipantConversion::Convert(const std::shared_ptr<own::Player>& player) {
  if (!player) return nullptr;
  return std::make_shared<gp::Player>(player->userName(), player->id(), player->AvatarURL());
}

std::shared_ptr<gp::PlayGamesUserProfile> ParticipantConversion::AsUserProfile(const host::IUserProfile& profile) {
  return std::make_shared<gp::PlayGamesUserProfile>(profile.userName(), profile.id(), profile.AvatarURL());
}

// The argument is not looked at, so null throws here too, unlike in the participant and player
// overloads.
std::shared_ptr<own::Invitation> ParticipantConversion::Convert(const std::shared_ptr<gp::Invitation>&) { NotImplemented(); }
std::shared_ptr<gp::Invitation> ParticipantConversion::Convert(const std::shared_ptr<own::Invitation>&) { NotImplemented(); }

std::vector<std::shared_ptr<own::Invitation>> ParticipantConversion::Convert(
    const std::vector<std::shared_ptr<gp::Invitation>>& invitations) {
  std::vector<std::shared_ptr<own::Invitation>> out;
  // A list holding a single null pointer also throws, since the element overload is called for it.
  for (auto& i : invitations) out.push_back(Convert(i));
  return out;
}

std::vector<std::shared_ptr<gp::Invitation>> ParticipantConversion::Convert(
    const std::vector<std::shared_ptr<own::Invitation>>& invitations) {
  std::vector<std::shared_ptr<gp::Invitation>> out;
  for (auto& i : invitations) out.push_back(Convert(i));
  return out;
}

}  // namespace brainory
