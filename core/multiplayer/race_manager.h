// SPDX-License-Identifier: MIT
#pragma once
// RaceManager runs one race at a time from the room's side: it asks the registered room client
// for a room, elects the first racer as host, lets the host create the game session on the
// backend and announce it, lets the others fetch it, starts the game on every device and hands
// every message that arrives to the game session. One instance serves the whole run; every entry
// point runs on the frame loop.
//
// Who may say what: the session announcement, the start and the signal to continue after a wait
// come only from the host; moves and every other state signal only from a racer. Anything else
// is logged and dropped.
//
// When the session cannot be set up (the backend fails, or the other players leave before the
// race starts) the player sees a toast, the room is left and OnRaceSetupFailed is raised: the
// game layer returns to the main page there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/game/race_game.h"
#include "core/game/race_link.h"
#include "core/multiplayer/messages/message_game_start_param.h"
#include "core/multiplayer/messages/root_command.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "core/multiplayer/room_client.h"
#include "core/multiplayer/room_listener.h"
#include "host/base/event.h"
#include "host/scene/object.h"
#include "host/scene/social.h"

namespace vornix {
class QuizServer;
}  // namespace vornix

namespace vornix::multiplayer {

using PeersChangedEvent = host::Event<std::vector<std::string>>;
using RoomConnectedEvent = host::Event<bool>;

class RaceManager : public game::RaceLink,
                    public iigoogleplay::RoomListener,
                    public std::enable_shared_from_this<RaceManager> {
 public:
  static constexpr std::uint32_t QuickGameOpponents = 1;
  static constexpr std::uint32_t GameVariant = 0;
  static constexpr std::uint32_t MinOpponents = 1;
  static constexpr std::uint32_t MaxOpponents = 3;
  static constexpr float FakeProgressSpeed = 1.0f;
  static constexpr float MaxFakeProgress = 30.0f;

  // The keys of what the player reads when the race cannot be set up.
  static constexpr std::string_view kSessionFailedText = "race.session_failed";
  static constexpr std::string_view kPeerLeftText = "race.peer_left";

  enum class RaceState { SettingUp = 0, SyncQuestions = 1, Playing = 2, Finished = 3, SetupFailed = 4, Aborted = 5 };

  // Shared by every instance.
  static inline PeersChangedEvent OnPeersJoined;
  static inline PeersChangedEvent OnPeersLeft;
  static inline RoomConnectedEvent OnRoomReady;
  // The race could not be set up; the room is already left.
  static inline host::Event<> OnRaceSetupFailed;
  // The developer toasts (debug builds by default).
  static bool DebugToasts;

  // What the player reads (a toast, when the game layer shows them).
  using ShowText = std::function<void(const std::string& text)>;

  // The quiz server and the room client are taken from the registry here; the client and the
  // social platform also later, while missing.
  explicit RaceManager(std::weak_ptr<game::RaceGame> game, ShowText showToast = {});
  ~RaceManager() override;

  const std::string& MyParticipantId() const { return mMyParticipantId; }
  const std::string& HostId() const { return hostId_; }
  bool IamHost() const override { return iAmHost_; }
  RaceState State() const { return mRaceState; }
  std::shared_ptr<iigoogleplay::RoomClient> Provider();
  std::shared_ptr<host::ISocialPlatform> SocialPlatform();
  // Reported progress plus a second of waiting per point, the waiting share capped at 30; at most 99.
  float RoomSetupProgress() const;

  // Only for a signed-in local user: a room of exactly two.
  void CreateQuickGame() override;
  void CreateWithInvitationScreen();
  void AcceptFromInbox();
  void AcceptInvitation(const std::string& invitationId);
  // Leaves the room; the race is Aborted.
  void CleanUp() override;

  std::shared_ptr<iigoogleplay::Participant> GetSelf();
  iigoogleplay::ParticipantList GetRacers();
  std::shared_ptr<iigoogleplay::Participant> GetParticipant(const std::string& participantId);
  // The local player's number: its place among the racers, -1 when absent.
  int GetMyParticipantNumber();
  std::shared_ptr<host::IUserProfile> GetParticipantProfile(const std::string& username) override;
  std::shared_ptr<host::IUserProfile> GetParticipantProfileById(const std::string& participantId);
  std::shared_ptr<host::IUserProfile> GetMyParticipantProfile();
  std::string MyPlayerId() override;
  std::string PlayerIdOf(const std::string& participantId) override;
  std::optional<std::string> PlayerUsername();

  void ReportMove(int player_id, int question_id, bool isCorrectAnswer, int answerId, int score,
                               host::TimeSpan setAnswerTime) override;
  // Only signals of 30 and above: the lower ones are the race's own handshake.
  void ReportState(int player_id, GameStateKey message, int value) override;

  // Throws std::logic_error without a room client.
  template <formats::Record T>
  void Broadcast(RootCommand msg_type, const T& message) {
    Send(SocketMessages::ObjectToByteArray(message, static_cast<std::uint8_t>(msg_type)));
  }
  void Broadcast(GameStateKey message, int value);

  // The room's events.
  void OnRoomSetupProgress(float percent) override;
  void OnRoomConnected(bool success) override;
  void OnLeftRoom() override;
  void OnParticipantLeft(std::shared_ptr<iigoogleplay::Participant> participant) override;
  void OnPeersConnected(const std::vector<std::string>& participantIds) override;
  void OnPeersDisconnected(const std::vector<std::string>& participantIds) override;
  void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId, std::span<const std::uint8_t> data) override;

 private:
  void ShowDebug(const std::string& text);
  void SetupTrack();
  void CreateAndAnnounceSession();
  void RetrieveGameSession(MessageGameStartParam gameParam);
  void OnGameStateReceived(GameStateKey key, int value, const std::string& senderId);
  // The host starts once every other racer is ready.
  void StartRace();
  void SetupFailed(std::string_view textKey);
  void Send(std::vector<std::uint8_t> bytes);
  std::shared_ptr<game::RaceGame> Game();
  // Logged when missing.
  QuizServer* Server();
  bool IsRacer(const std::string& participantId);
  static std::string DisplayNameOf(const iigoogleplay::Participant& p);

  std::shared_ptr<QuizServer> server_;
  ShowText showToast_;
  std::weak_ptr<iigoogleplay::RoomClient> provider_;
  std::weak_ptr<host::ISocialPlatform> socialPlatform_;
  RaceState mRaceState = RaceState::SettingUp;
  std::string mMyParticipantId;
  float mRoomSetupProgress = 0;
  double mRoomSetupStartTime = 0;
  bool iAmHost_ = false;
  std::string hostId_;
  std::weak_ptr<game::RaceGame> game_;
  host::Event<>::Token gameOverToken_ = 0;
  // Racers that reported ready in this race.
  std::set<std::string> readyParticipants_;
  bool started_ = false;
  // Counts races, so a backend answer that arrives after its race ended is dropped.
  std::uint64_t raceNumber_ = 0;
};

const char* ToString(RaceManager::RaceState state);

}  // namespace vornix::multiplayer
