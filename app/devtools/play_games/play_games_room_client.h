// SPDX-License-Identifier: MIT
#pragma once
// The race's room client over a Play Games real-time room. Room requests hand Play Games the
// adapter's own race manager as the listener, whatever listener the caller gave; participants
// come back converted to the game's records; the rest passes through.
#include <memory>

#include "core/multiplayer/race_manager.h"
#include "core/multiplayer/room_client.h"
#include "platform/play_games/play_games_platform.h"

namespace brainory {

namespace own = vornix::multiplayer::iigoogleplay;

// A race manager that is also the Play Games room listener: the room's callbacks already have
// its shape; a Play Games participant that leaves is converted first.
class PlayGamesRaceManager : public vornix::multiplayer::RaceManager, public platform::play_games::RealTimeMultiplayerListener {
 public:
  using RaceManager::RaceManager;
  using RaceManager::OnParticipantLeft;

  void OnRoomSetupProgress(float percent) override { RaceManager::OnRoomSetupProgress(percent); }
  void OnRoomConnected(bool success) override { RaceManager::OnRoomConnected(success); }
  void OnLeftRoom() override { RaceManager::OnLeftRoom(); }
  void OnParticipantLeft(std::shared_ptr<platform::play_games::Participant> participant) override;
  void OnPeersConnected(const std::vector<std::string>& participantIds) override {
    RaceManager::OnPeersConnected(participantIds);
  }
  void OnPeersDisconnected(const std::vector<std::string>& participantIds) override {
    RaceManager::OnPeersDisconnected(participantIds);
  }
  void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId, std::span<const std::uint8_t> data) override {
    RaceManager::OnRealTimeMessageReceived(isReliable, senderId, data);
  }
};

class PlayGamesRoomClient : public own::RoomClient {
 public:
  // The real-time client of the Play Games platform instance, unless another is given.
  explicit PlayGamesRoomClient(std::shared_ptr<PlayGamesRaceManager> listener,
                                             platform::play_games::IRealTimeMultiplayerClient* playGames = nullptr);

  std::shared_ptr<PlayGamesRaceManager> Listener;

  void CreateQuickGame(std::uint32_t minOpponents, std::uint32_t maxOpponents, std::uint32_t variant,
                       own::RoomListener* listener) override;
  void CreateQuickGame(std::uint32_t minOpponents, std::uint32_t maxOpponents, std::uint32_t variant,
                       std::uint64_t exclusiveBitMask, own::RoomListener* listener) override;
  void CreateWithInvitationScreen(std::uint32_t minOpponents, std::uint32_t maxOppponents, std::uint32_t variant,
                                  own::RoomListener* listener) override;
  void ShowWaitingRoomUI() override;
  // Converts what Play Games hands back, which fails for any invitation.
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
  // Always fails: invitations are not converted.
  std::shared_ptr<own::Invitation> GetInvitation() override;
  void LeaveRoom() override;
  bool IsRoomConnected() override;
  void DeclineInvitation(const std::string& invitationId) override;

 private:
  platform::play_games::IRealTimeMultiplayerClient& PlayGames();
  platform::play_games::IRealTimeMultiplayerClient* playGames_;
};

}  // namespace brainory
