// SPDX-License-Identifier: MIT
#pragma once
// Between the game's room records and the Play Games client's records of the same shape.
// Invitations are not converted: a conversion of one raises std::logic_error.
#include <memory>
#include <vector>

#include "core/multiplayer/invitation.h"
#include "core/multiplayer/participant.h"
#include "core/multiplayer/play_games_user_profile.h"
#include "platform/play_games/records.h"

namespace brainory {

namespace gp = platform::play_games;
namespace own = vornix::multiplayer::iigoogleplay;

class ParticipantConversion {
 public:
  // Null in, null out.
  static std::shared_ptr<own::Participant> Convert(const std::shared_ptr<gp::Participant>& participant);
  static std::shared_ptr<gp::Participant> Convert(const std::shared_ptr<own::Participant>& participant);
  // Element by element, order kept.
  static own::ParticipantList Convert(const gp::ParticipantList& participants);
  static gp::ParticipantList Convert(const own::ParticipantList& participants);
  static std::shared_ptr<own::Player> Convert(const std::shared_ptr<gp::Player>& player);
  static std::shared_ptr<gp::Player> Convert(const std::shared_ptr<own::Player>& player);
  // The same name and id, and the avatar URL when the profile is a Play Games profile.
  static std::shared_ptr<gp::PlayGamesUserProfile> AsUserProfile(const host::IUserProfile& profile);

  [[noreturn]] static std::shared_ptr<own::Invitation> Convert(const std::shared_ptr<gp::Invitation>& invitation);
  [[noreturn]] static std::shared_ptr<gp::Invitation> Convert(const std::shared_ptr<own::Invitation>& invitation);
  // Fails as soon as the array holds one; an empty array converts to an empty one.
  static std::vector<std::shared_ptr<own::Invitation>> Convert(const std::vector<std::shared_ptr<gp::Invitation>>& invitations);
  static std::vector<std::shared_ptr<gp::Invitation>> Convert(const std::vector<std::shared_ptr<own::Invitation>>& invitations);
};

}  // namespace brainory
