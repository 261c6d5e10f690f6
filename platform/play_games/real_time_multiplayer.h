// SPDX-License-Identifier: MIT
#pragma once
// Play Games real-time rooms: the client that finds, joins and leaves a room and sends messages,
// and the listener that hears the room. Every callback arrives on the frame loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/play_games/records.h"

namespace platform::play_games {

// Splits a real-time room into two halves: requests go in through the client interface, and
// results come back through the listener passed with the request. The room requests return
// nothing, so the caller learns from OnRoomConnected whether one worked. The usual order is to
// create or accept a room, wait for OnRoomConnected(true), exchange messages, then call LeaveRoom.
// The listener is a plain pointer and ownership stays with the caller.
class RealTimeMultiplayerListener {
 public:
  virtual ~RealTimeMultiplayerListener() = default;
  // A percentage out of 100: the scripted hub reports 20 on joining and 100 when the room forms.
  virtual void OnRoomSetupProgress(float percent) = 0;
  virtual void OnRoomConnected(bool success) = 0;
  virtual void OnLeftRoom() = 0;
  // The scripted hub sends this when a seat gives up before its room forms; leaving a formed room
  // is heard as OnPeersDisconnected.
  virtual void OnParticipantLeft(std::shared_ptr<Participant> participant) = 0;
  virtual void OnPeersConnected(const std::vector<std::string>& participantIds) = 0;
  virtual void OnPeersDisconnected(const std::vector<std::string>& participantIds) = 0;
  // The span does not own its bytes, so a listener that needs them after the call must copy them.
  virtual void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                         std::span<const std::uint8_t> data) = 0;
};

// The listener given to a room request must outlive the room.
class IRealTimeMultiplayerClient {
 public:
  virtual ~IRealTimeMultiplayerClient() = default;
  // The counts leave out the caller: 1 and 3 ask for a room of two to four devices.
  virtual void CreateQuickGame(std::uint32_t minOpponents, std::uint32_t maxOpponents, std::uint32_t variant,
                               RealTimeMultiplayerListener* listener) = 0;
  virtual void CreateQuickGame(std::uint32_t minOpponents, std::uint32_t maxOpponents, std::uint32_t variant,
                               std::uint64_t exclusiveBitMask, RealTimeMultiplayerListener* listener) = 0;
  virtual void CreateWithInvitationScreen(std::uint32_t minOpponents, std::uint32_t maxOppponents,
                                          std::uint32_t variant, RealTimeMultiplayerListener* listener) = 0;
  virtual void ShowWaitingRoomUI() = 0;
  virtual void GetAllInvitations(std::function<void(std::vector<std::shared_ptr<Invitation>>)> callback) = 0;
  virtual void AcceptFromInbox(RealTimeMultiplayerListener* listener) = 0;
  virtual void AcceptInvitation(const std::string& invitationId, RealTimeMultiplayerListener* listener) = 0;
  virtual void SendMessageToAll(bool reliable, std::span<const std::uint8_t> data) = 0;
  // Sends a part of data: offset 2 and length 3 pick the bytes at 2, 3 and 4.
  virtual void SendMessageToAll(bool reliable, std::span<const std::uint8_t> data, int offset, int length) = 0;
  virtual void SendMessage(bool reliable, const std::string& participantId, std::span<const std::uint8_t> data) = 0;
  virtual void SendMessage(bool reliable, const std::string& participantId, std::span<const std::uint8_t> data,
                           int offset, int length) = 0;
  // Sorted by participant id, the local player included.
  virtual ParticipantList GetConnectedParticipants() = 0;
  virtual std::shared_ptr<Participant> GetSelf() = 0;
  virtual std::shared_ptr<Participant> GetParticipant(const std::string& participantId) = 0;
  virtual std::shared_ptr<Invitation> GetInvitation() = 0;
  virtual void LeaveRoom() = 0;
  virtual bool IsRoomConnected() = 0;
  virtual void DeclineInvitation(const std::string& invitationId) = 0;
};

}  // namespace platform::play_games
