// SPDX-License-Identifier: MIT
#pragma once
// The room's events, delivered on the frame loop, never on a network thread.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/multiplayer/participant.h"

namespace vornix::multiplayer::iigoogleplay {

class RoomListener {
 public:
  virtual ~RoomListener() = default;
  virtual void OnRoomSetupProgress(float percent) = 0;
  virtual void OnRoomConnected(bool success) = 0;
  virtual void OnLeftRoom() = 0;
  // A participant left before the room was complete.
  virtual void OnParticipantLeft(std::shared_ptr<Participant> participant) = 0;
  virtual void OnPeersConnected(const std::vector<std::string>& participantIds) = 0;
  virtual void OnPeersDisconnected(const std::vector<std::string>& participantIds) = 0;
  virtual void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                         std::span<const std::uint8_t> data) = 0;
};

}  // namespace vornix::multiplayer::iigoogleplay
