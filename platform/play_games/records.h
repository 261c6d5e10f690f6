// SPDX-License-Identifier: MIT
#pragma once
// The Play Games client's own records: players, room participants and invitations. The game
// keeps records of the same shape (core/multiplayer) and converts between the two.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/scene/social.h"

namespace platform::play_games {

// A Play Games player's profile; its picture is the avatar at avatarUrl, which this layer does
// not download.
class PlayGamesUserProfile : public host::IUserProfile {
 public:
  PlayGamesUserProfile(std::string displayName, std::string playerId, std::string avatarUrl)
      : displayName_(std::move(displayName)), playerId_(std::move(playerId)), avatarUrl_(std::move(avatarUrl)) {}
  std::string userName() const override { return displayName_; }
  std::string id() const override { return playerId_; }
  bool isFriend() const override { return true; }
  host::UserState state() const override { return host::UserState::Online; }
  std::shared_ptr<host::Sprite> image() override { return nullptr; }
  std::string AvatarURL() const override { return avatarUrl_; }

 private:
  std::string displayName_;
  std::string playerId_;
  std::string avatarUrl_;
};

class Player : public PlayGamesUserProfile {
 public:
  using PlayGamesUserProfile::PlayGamesUserProfile;
};

enum class ParticipantStatus {
  NotInvitedYet = 0,
  Invited = 1,
  Joined = 2,
  Declined = 3,
  Left = 4,
  Finished = 5,
  Unresponsive = 6,
  Unknown = 7,
};

struct Participant {
  std::string displayName;
  std::string participantId;
  ParticipantStatus status = ParticipantStatus::Unknown;
  std::shared_ptr<Player> player;  // null for an automatically matched seat
  bool connectedToRoom = false;
};
using ParticipantList = std::vector<std::shared_ptr<Participant>>;

enum class InvitationType { RealTime = 0, TurnBased = 1, Unknown = 2 };

struct Invitation {
  InvitationType invitationType = InvitationType::RealTime;
  std::string invitationId;
  std::shared_ptr<Participant> inviter;
  std::int32_t variant = 0;
  std::int64_t creationTime = 0;  // milliseconds since 1970-01-01 00:00 UTC
};

}  // namespace platform::play_games
