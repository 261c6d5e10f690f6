// SPDX-License-Identifier: MIT
#pragma once
// Play Games on the desktop, where there is none: it starts, nobody ever signs in, scores and
// achievements are not taken, and no room can be set up. Every answer still arrives, on the
// frame loop, so the game's paths run as they do on a phone without the services.
#include "platform/play_games/play_games_client.h"

namespace platform::play_games {

class DesktopPlayGames : public IPlayGamesClient, public IRealTimeMultiplayerClient {
 public:
  void Initialize(const PlayGamesClientConfiguration& configuration) override;
  void SetDebugLogging(bool enabled) override { debugLogging_ = enabled; }
  void Authenticate(bool interactive, std::function<void(bool)> callback) override;
  bool IsAuthenticated() const override { return false; }
  std::shared_ptr<Player> LocalPlayer() const override { return nullptr; }
  void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback) override;
  void ShowAllLeaderboardsUI() override;
  void ShowAchievementsUI() override;
  void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback) override;
  void SetGravityForPopups(Gravity) override {}
  IRealTimeMultiplayerClient& RealTime() override { return *this; }

  // Rooms: every request fails to set up.
  void CreateQuickGame(std::uint32_t, std::uint32_t, std::uint32_t, RealTimeMultiplayerListener* listener) override;
  void CreateQuickGame(std::uint32_t, std::uint32_t, std::uint32_t, std::uint64_t,
                       RealTimeMultiplayerListener* listener) override;
  void CreateWithInvitationScreen(std::uint32_t, std::uint32_t, std::uint32_t, RealTimeMultiplayerListener* listener) override;
  void ShowWaitingRoomUI() override {}
  void GetAllInvitations(std::function<void(std::vector<std::shared_ptr<Invitation>>)> callback) override;
  void AcceptFromInbox(RealTimeMultiplayerListener* listener) override;
  void AcceptInvitation(const std::string&, RealTimeMultiplayerListener* listener) override;
  void SendMessageToAll(bool, std::span<const std::uint8_t>) override {}
  void SendMessageToAll(bool, std::span<const std::uint8_t>, int, int) override {}
  void SendMessage(bool, const std::string&, std::span<const std::uint8_t>) override {}
  void SendMessage(bool, const std::string&, std::span<const std::uint8_t>, int, int) override {}
  ParticipantList GetConnectedParticipants() override { return {}; }
  std::shared_ptr<Participant> GetSelf() override { return nullptr; }
  std::shared_ptr<Participant> GetParticipant(const std::string&) override { return nullptr; }
  std::shared_ptr<Invitation> GetInvitation() override { return nullptr; }
  void LeaveRoom() override {}
  bool IsRoomConnected() override { return false; }
  void DeclineInvitation(const std::string&) override {}

 private:
  void NoRoom(RealTimeMultiplayerListener* listener);
  bool debugLogging_ = false;
};

}  // namespace platform::play_games
