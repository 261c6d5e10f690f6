// SPDX-License-Identifier: MIT
#pragma once
// The race's room client over the game's own socket client, shaped like the Play Games adapter:
// room requests hand the socket client the adapter's own race manager as the listener; the
// rest, records included, passes through unchanged.
#include <memory>

#include "core/multiplayer/race_manager.h"
#include "core/multiplayer/room_client.h"
#include "core/multiplayer/socket_room_client.h"
#include "host/scene/object.h"

namespace brainory {

namespace own = vornix::multiplayer::iigoogleplay;

class SocketAdapterRaceManager : public vornix::multiplayer::RaceManager {
 public:
  using RaceManager::RaceManager;
};

class SocketRoomAdapter : public own::RoomClient {
 public:
  SocketRoomAdapter(std::shared_ptr<SocketAdapterRaceManager> listener,
                                     host::Ref<vornix::multiplayer::SocketRoomClient> client);

  std::shared_ptr<SocketAdapterRaceManager> Listener;
  // A scene component: once it is gone every call is logged and does nothing.
  host::Ref<vornix::multiplayer::SocketRoomClient> Client;

  void CreateQuickGame(std::uint32_t minOpponents, std::uint32_t maxOpponents, std::uint32_t variant,
                       own::RoomListener* listener) override;
  void CreateQuickGame(std::uint32_t minOpponents, std::uint32_t maxOpponents, std::uint32_t variant,
                       std::uint64_t exclusiveBitMask, own::RoomListener* listener) override;
  void CreateWithInvitationScreen(std::uint32_t minOpponents, std::uint32_t maxOppponents, std::uint32_t variant,
                                  own::RoomListener* listener) override;
  void ShowWaitingRoomUI() override;
  void GetAllInvitations(std::function<void(std::vector<std::shared_ptr<own::Invitation>>)> callback) override;
  void AcceptFromInbox(own::RoomListener* listener) override;
  void AcceptInvitation(const std::string& invitationId, own::RoomListener* listener) override;
  void SendMessageToAll(bool reliable, std::span<const std::uint8_t> data) override;
  void SendMessageToAll(bool reliable, std::span<const std::uint8_t> data, int offset, int length) override;
  void SendMessage(bool reliable, const std::string& participantId, std::span<const std::uint8_t> data) override;
  void SendMessage(bool reliable, const std::string& participantId, std::span<const std::uint8_t> data, int offset,
                   int length) override;
  own::ParticipantList GetConnectedParticipants() override;
  std::shared_ptr<own::Participant> GetSelf() override;
  std::shared_ptr<own::Participant> GetParticipant(const std::string& participantId) override;
  std::shared_ptr<own::Invitation> GetInvitation() override;
  void LeaveRoom() override;
  bool IsRoomConnected() override;
  void DeclineInvitation(const std::string& invitationId) override;

 private:
  vornix::multiplayer::SocketRoomClient* Socket(const char* operation);
};

}  // namespace brainory
