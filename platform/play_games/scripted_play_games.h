// SPDX-License-Identifier: MIT
#pragma once
// A scripted Play Games for tests: sign-in, the player, scores and the screens it was asked to
// open follow its settings and are recorded; rooms are made in-process by a hub that several
// stand-ins share, one a device, so a race can run between them. Every completion and room
// event arrives on the frame loop (host::MainThread).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/play_games/play_games_client.h"

namespace platform::play_games {

class ScriptedPlayGames;

class ScriptedRoomHub {
 public:
  ScriptedRoomHub() = default;
  ScriptedRoomHub(const ScriptedRoomHub&) = delete;
  ScriptedRoomHub& operator=(const ScriptedRoomHub&) = delete;

  // A device asks for a room of minOpponents..maxOpponents others; the room forms as soon as
  // enough devices wait, with the first waiting device's counts.
  void Join(ScriptedPlayGames& device, std::uint32_t minOpponents, std::uint32_t maxOpponents,
            RealTimeMultiplayerListener* listener);
  // The room's other members (or the one with toId) hear the bytes from the device.
  void Send(ScriptedPlayGames& device, bool reliable, const std::string& toId, std::span<const std::uint8_t> data);
  // tellLeaver: the device's own listener hears OnLeftRoom (not when the device goes away).
  void Leave(ScriptedPlayGames& device, bool tellLeaver = true);
  ParticipantList Participants(const ScriptedPlayGames& device) const;
  std::shared_ptr<Participant> Self(const ScriptedPlayGames& device) const;
  bool InRoom(const ScriptedPlayGames& device) const;
  // A waiting seat gives up before its room is complete: the others waiting hear OnParticipantLeft.
  void LeaveBeforeComplete(ScriptedPlayGames& device);

 private:
  struct Seat {
    ScriptedPlayGames* device;
    RealTimeMultiplayerListener* listener;
    std::shared_ptr<Participant> participant;
    std::uint32_t minOpponents, maxOpponents;
    int room = -1;
  };
  std::shared_ptr<Seat> SeatOf(const ScriptedPlayGames& device) const;
  std::vector<std::shared_ptr<Seat>> RoomOf(int room) const;
  void FormRoom();
  static void Tell(const std::shared_ptr<Seat>& seat, std::function<void(RealTimeMultiplayerListener&)> event);

  std::vector<std::shared_ptr<Seat>> seats_;
  int nextParticipant_ = 1;
  int nextRoom_ = 1;
};

struct ScriptedCall {
  std::string name;
  std::vector<std::string> args;
};

struct ReportedScore {
  std::string leaderboardId;
  std::int64_t score;
};

struct SentMessage {
  bool reliable;
  std::string toId;  // empty: to everybody else
  std::vector<std::uint8_t> data;
};

class ScriptedPlayGames : public IPlayGamesClient, public IRealTimeMultiplayerClient {
 public:
  explicit ScriptedPlayGames(std::shared_ptr<ScriptedRoomHub> hub = std::make_shared<ScriptedRoomHub>(),
                             std::string playerName = "Scripted player", std::string playerId = "g_scripted");
  ~ScriptedPlayGames() override;

  // The script.
  bool initializeFails = false;
  bool signInSucceeds = true;
  bool reportsSucceed = true;
  bool roomFails = false;  // room requests fail to be set up
  std::shared_ptr<Player> player;
  std::vector<std::shared_ptr<Invitation>> invitations;
  std::shared_ptr<Invitation> invitation;

  // What it was asked.
  std::vector<ScriptedCall> calls;
  std::vector<ReportedScore> reportedScores;
  std::vector<SentMessage> sent;
  std::optional<PlayGamesClientConfiguration> configuration;
  bool debugLogging = false;
  std::optional<Gravity> popupGravity;
  // The names of the calls, in order.
  std::vector<std::string> CallNames() const;

  const std::shared_ptr<ScriptedRoomHub>& Hub() const { return hub_; }

  void Initialize(const PlayGamesClientConfiguration& configuration) override;
  void SetDebugLogging(bool enabled) override;
  void Authenticate(bool interactive, std::function<void(bool)> callback) override;
  bool IsAuthenticated() const override { return signedIn_; }
  std::shared_ptr<Player> LocalPlayer() const override { return signedIn_ ? player : nullptr; }
  void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback) override;
  void ShowAllLeaderboardsUI() override;
  void ShowAchievementsUI() override;
  void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback) override;
  void SetGravityForPopups(Gravity gravity) override;
  IRealTimeMultiplayerClient& RealTime() override { return *this; }

  void CreateQuickGame(std::uint32_t minOpponents, std::uint32_t maxOpponents, std::uint32_t variant,
                       RealTimeMultiplayerListener* listener) override;
  void CreateQuickGame(std::uint32_t minOpponents, std::uint32_t maxOpponents, std::uint32_t variant,
                       std::uint64_t exclusiveBitMask, RealTimeMultiplayerListener* listener) override;
  void CreateWithInvitationScreen(std::uint32_t minOpponents, std::uint32_t maxOppponents, std::uint32_t variant,
                                  RealTimeMultiplayerListener* listener) override;
  void ShowWaitingRoomUI() override;
  void GetAllInvitations(std::function<void(std::vector<std::shared_ptr<Invitation>>)> callback) override;
  void AcceptFromInbox(RealTimeMultiplayerListener* listener) override;
  void AcceptInvitation(const std::string& invitationId, RealTimeMultiplayerListener* listener) override;
  void SendMessageToAll(bool reliable, std::span<const std::uint8_t> data) override;
  void SendMessageToAll(bool reliable, std::span<const std::uint8_t> data, int offset, int length) override;
  void SendMessage(bool reliable, const std::string& participantId, std::span<const std::uint8_t> data) override;
  void SendMessage(bool reliable, const std::string& participantId, std::span<const std::uint8_t> data, int offset,
                   int length) override;
  ParticipantList GetConnectedParticipants() override;
  std::shared_ptr<Participant> GetSelf() override;
  std::shared_ptr<Participant> GetParticipant(const std::string& participantId) override;
  std::shared_ptr<Invitation> GetInvitation() override;
  void LeaveRoom() override;
  bool IsRoomConnected() override;
  void DeclineInvitation(const std::string& invitationId) override;

 private:
  void Record(std::string name, std::vector<std::string> args = {});
  void RequestRoom(std::uint32_t minOpponents, std::uint32_t maxOpponents, RealTimeMultiplayerListener* listener);
  // The part of data that offset and length name; empty (logged) when they do not fit.
  static std::span<const std::uint8_t> Slice(std::span<const std::uint8_t> data, int offset, int length);

  std::shared_ptr<ScriptedRoomHub> hub_;
  bool signedIn_ = false;
  // Completions still posted when the device goes are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::play_games
