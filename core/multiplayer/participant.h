// SPDX-License-Identifier: MIT
#pragma once
// A seat in a real-time room, in the shape of the Play Games client's participant record.
#include <memory>
#include <string>
#include <vector>

#include "core/multiplayer/play_games_user_profile.h"

namespace vornix::multiplayer::iigoogleplay {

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

const char* ToString(ParticipantStatus status);

class Participant {
 public:
  Participant(std::string displayName, std::string participantId, ParticipantStatus status,
              std::shared_ptr<iigoogleplay::Player> player, bool connectedToRoom);
  virtual ~Participant() = default;

  const std::string& DisplayName() const { return mDisplayName; }
  // The key of every lookup within the room.
  const std::string& ParticipantId() const { return mParticipantId; }
  ParticipantStatus Status() const { return mStatus; }
  // Null for an automatically matched seat with no known player.
  const std::shared_ptr<iigoogleplay::Player>& Player() const { return mPlayer; }
  bool IsConnectedToRoom() const { return mIsConnectedToRoom; }
  bool IsAutomatch() const { return mPlayer == nullptr; }

  // Orders by participant id the way the platform's culture-aware comparison orders ids:
  // letters by their case-folded value first, lower case before upper case on a tie.
  int CompareTo(const Participant& other) const;
  // Same id (ordinal), and the other one is exactly a Participant, not a subclass.
  bool Equals(const Participant* other) const;
  std::size_t GetHashCode() const;
  std::string ToString() const;

 private:
  std::string mDisplayName;
  std::string mParticipantId;
  ParticipantStatus mStatus;
  std::shared_ptr<iigoogleplay::Player> mPlayer;
  bool mIsConnectedToRoom;
};

using ParticipantList = std::vector<std::shared_ptr<Participant>>;

// Sorts by CompareTo.
void SortParticipants(ParticipantList& list);

}  // namespace vornix::multiplayer::iigoogleplay
