// SPDX-License-Identifier: MIT
#pragma once
// The room client over the game's own relay: one TCP connection that sends "join", learns its id,
// hears the other players join and the room complete, and relays race messages.
//
// A connection thread (connect, then read) turns what the relay sends into Inbox entries on one
// guarded queue; every frame the component drains the queue and calls the listener, so the
// listener only ever runs on the frame loop. The frame loop alone owns the participant list:
// entries that change it carry the new list.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/multiplayer/room_client.h"
#include "host/scene/game_object.h"

namespace vornix::multiplayer {

class RelayConnection;

enum class InboxKind {
  Message = 0,
  RoomProgress = 1,
  RoomConnected = 2,
  PeerConnected = 3,
  // A room member's connection ended.
  PeerDisconnected = 4,
  // The relay gave this client its id.
  Identity = 5,
  // The connect worker's result (val 1 or 0).
  Connected = 6,
  // The relay connection ended without LeaveRoom.
  ConnectionLost = 7,
};

struct Inbox {
  std::vector<std::uint8_t> data;
  std::string uid;
  InboxKind type = InboxKind::Message;
  float val = 0;
  // The participant list from this entry on, when it changes it.
  std::optional<iigoogleplay::ParticipantList> participants;
};

// The one queue between the connection thread and the frame loop.
class InboxQueue {
 public:
  void Push(Inbox entry);
  std::optional<Inbox> TryPop();
  void Clear();
  std::size_t Size() const;

 private:
  mutable std::mutex lock_;
  std::deque<Inbox> entries_;
};

// One parsed record of the relay.
struct ServerResponse {
  char firstByte = 0;
  std::string uid;
  std::vector<std::string> uids;
  // "playermsg", "uid", "onpeerconnected", "onroomconnected", "onpeerdisconnected"; empty for
  // anything else.
  std::string cmd;
  std::vector<std::uint8_t> data;
  std::string AsString;
};

class SocketRoomClient : public host::Component, public iigoogleplay::RoomClient {
 public:
  // The relay's address and port; the start-up sets both from the settings.
  std::string relayHost = "127.0.0.1";
  int relayPort = 8000;

  SocketRoomClient();
  ~SocketRoomClient() override;

  static SocketRoomClient* getInstance();

  void Awake() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Connects on a worker thread (leaving any room first) and calls back on the frame loop.
  void StartConnect(std::function<void(bool)> callback);
  void CallConnectFromMenu();
  bool IsConnected() const;

  // Room requests store the listener and connect; counts, variant and mask are the relay's choice.
  void CreateQuickGame(std::uint32_t minOpponents, std::uint32_t maxOpponents, std::uint32_t variant,
                       iigoogleplay::RoomListener* listener) override;
  void CreateQuickGame(std::uint32_t minOpponents, std::uint32_t maxOpponents, std::uint32_t variant,
                       std::uint64_t exclusiveBitMask, iigoogleplay::RoomListener* listener) override;
  void CreateWithInvitationScreen(std::uint32_t minOpponents, std::uint32_t maxOppponents, std::uint32_t variant,
                                  iigoogleplay::RoomListener* listener) override;
  // Not offered by the relay: these raise std::logic_error.
  void ShowWaitingRoomUI() override;
  void GetAllInvitations(std::function<void(std::vector<std::shared_ptr<iigoogleplay::Invitation>>)> callback) override;
  void AcceptFromInbox(iigoogleplay::RoomListener* listener) override;
  void AcceptInvitation(const std::string& invitationId, iigoogleplay::RoomListener* listener) override;
  std::shared_ptr<iigoogleplay::Invitation> GetInvitation() override;
  void DeclineInvitation(const std::string& invitationId) override;

  // Every form sends the whole array to the room; offsets, lengths and the target are ignored.
  // Dropped silently until the connection is open.
  void SendMessageToAll(bool reliable, std::span<const std::uint8_t> data) override;
  void SendMessageToAll(bool reliable, std::span<const std::uint8_t> data, int offset, int length) override;
  void SendMessage(bool reliable, const std::string& participantId, std::span<const std::uint8_t> data) override;
  void SendMessage(bool reliable, const std::string& participantId, std::span<const std::uint8_t> data, int offset,
                   int length) override;

  iigoogleplay::ParticipantList GetConnectedParticipants() override { return participants; }
  std::shared_ptr<iigoogleplay::Participant> GetSelf() override { return self; }
  std::shared_ptr<iigoogleplay::Participant> GetParticipant(const std::string& participantId) override;
  bool IsRoomConnected() override { return roomStarted_; }
  // Stops the reader and closes the connection; entries not yet drained are dropped.
  void LeaveRoom() override;

  // The record parser: cuts the first bytesRead bytes at each 0x26 and parses each piece, up to
  // the first empty one. Null for fewer than 2 bytes. Throws std::runtime_error for a record that
  // starts with @ or $ and has no |. Relayed bytes come back unescaped.
  static std::optional<std::vector<ServerResponse>> MyRead(std::span<const std::uint8_t> message, int bytesRead);
  // The participant of a relay id: the display name is its first 10 characters. Throws
  // std::runtime_error for a shorter id.
  static std::shared_ptr<iigoogleplay::Participant> MakeParticipant(const std::string& id);

  const std::string& UID() const { return uid_; }
  std::size_t PendingEntries() const { return inbox_->Size(); }

 private:
  void Drain();
  void Handle(Inbox& entry);
  void RequestRoom(iigoogleplay::RoomListener* listener);

  iigoogleplay::RoomListener* listener = nullptr;
  std::shared_ptr<InboxQueue> inbox_ = std::make_shared<InboxQueue>();
  std::unique_ptr<RelayConnection> connection_;
  std::function<void(bool)> connectCallback_;
  bool roomStarted_ = false;
  bool roomComplete_ = false;
  std::string uid_;
  std::shared_ptr<iigoogleplay::Participant> self;
  iigoogleplay::ParticipantList participants;
};

}  // namespace vornix::multiplayer
