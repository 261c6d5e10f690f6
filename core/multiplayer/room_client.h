// SPDX-License-Identifier: MIT
#pragma once
// A real-time room as the race drives it; a Play Games room or the game's own relay stands
// behind it.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/multiplayer/invitation.h"
#include "core/multiplayer/participant.h"
#include "core/multiplayer/room_listener.h"

namespace vornix::multiplayer::iigoogleplay {

class RoomClient {
 public:
  virtual ~RoomClient() = default;

  // From then on the room's events reach the listener, which must outlive the room.
  virtual void CreateQuickGame(std::uint32_t minOpponents, std::uint32_t maxOpponents, std::uint32_t variant,
                               RoomListener* listener) = 0;
  virtual void CreateQuickGame(std::uint32_t minOpponents, std::uint32_t maxOpponents, std::uint32_t variant,
                               std::uint64_t exclusiveBitMask, RoomListener* listener) = 0;
  virtual void CreateWithInvitationScreen(std::uint32_t minOpponents, std::uint32_t maxOppponents,
                                          std::uint32_t variant, RoomListener* listener) = 0;
  virtual void ShowWaitingRoomUI() = 0;
  virtual void GetAllInvitations(std::function<void(std::vector<std::shared_ptr<Invitation>>)> callback) = 0;
  virtual void AcceptFromInbox(RoomListener* listener) = 0;
  virtual void AcceptInvitation(const std::string& invitationId, RoomListener* listener) = 0;

  // The bytes reach every other participant unchanged, never the sender.
  virtual void SendMessageToAll(bool reliable, std::span<const std::uint8_t> data) = 0;
  virtual void SendMessageToAll(bool reliable, std::span<const std::uint8_t> data, int offset, int length) = 0;
  virtual void SendMessage(bool reliable, const std::string& participantId, std::span<const std::uint8_t> data) = 0;
  virtual void SendMessage(bool reliable, const std::string& participantId, std::span<const std::uint8_t> data,
                           int offset, int length) = 0;

  // The local player included, in the same order on every device; the first one hosts.
  virtual ParticipantList GetConnectedParticipants() = 0;
  virtual std::shared_ptr<Participant> GetSelf() = 0;
  // Null when there is none with that id.
  virtual std::shared_ptr<Participant> GetParticipant(const std::string& participantId) = 0;
  virtual std::shared_ptr<Invitation> GetInvitation() = 0;
  virtual void LeaveRoom() = 0;
  virtual bool IsRoomConnected() = 0;
  virtual void DeclineInvitation(const std::string& invitationId) = 0;
};

}  // namespace vornix::multiplayer::iigoogleplay
