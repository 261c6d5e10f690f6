// SPDX-License-Identifier: MIT
#pragma once
// Stand-ins around the race manager: a room client that records what it was asked, a game
// screen that records what the race did to it, and a social platform with a chosen sign-in.
#include <memory>
#include <string>
#include <vector>

#include "core/game/race_game.h"
#include "core/multiplayer/messages/message_game_state.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "core/multiplayer/room_client.h"
#include "core/multiplayer/socket_room_client.h"

namespace race_test {

using namespace vornix::multiplayer;
using Bytes = std::vector<std::uint8_t>;

// Replaces what surrounds the race manager with objects that do no work of their own, so a test
// can drive a race without a network or a real screen. The room client keeps requests and sent
// bytes, the screen keeps a line for most calls in the order they came, and the social platform
// offers one local user whose sign-in state the test sets. None of them calls a listener or
// callback it is given, so a test has to deliver room events itself; the exception is the screen's
// game-over event, which EndRace raises.
class FakeRoomClient : public iigoogleplay::RoomClient {
 public:
  // The room as the relay would give it: ids in room order and the local one.
  FakeRoomClient(std::vector<std::string> room, std::string selfId) {
    for (auto& id : room) participants.push_back(SocketRoomClient::MakeParticipant(id));
    // If selfId is not in the room, self stays null and GetSelf returns null.
    for (auto& p : participants)
      if (p->ParticipantId() == selfId) self = p;
  }

  std::vector<std::string> requests;
  // Whole messages in the order they were sent, command byte included.
  std::vector<Bytes> sent;
  int leaves = 0;
  iigoogleplay::ParticipantList participants;
  std::shared_ptr<iigoogleplay::Participant> self;

  void CreateQuickGame(std::uint32_t mn, std::uint32_t mx, std::uint32_t v, iigoogleplay::RoomListener*) override {
    requests.push_back("quick " + std::to_string(mn) + "," + std::to_string(mx) + "," + std::to_string(v));
  }
  void CreateQuickGame(std::uint32_t, std::uint32_t, std::uint32_t, std::uint64_t, iigoogleplay::RoomListener*) override {
    // The numbers are left out, so a test can tell only that the masked form was used.
    requests.push_back("quick masked");
  }
  void CreateWithInvitationScreen(std::uint32_t mn, std::uint32_t mx, std::uint32_t v,
                                  iigoogleplay::RoomListener*) override {
    requests.push_back("invite " + std::to_string(mn) + "," + std::to_string(mx) + "," + std::to_string(v));
  }
  void ShowWaitingRoomUI() override {}
  void GetAllInvitations(std::function<void(std::vector<std::shared_ptr<iigoogleplay::Invitation>>)>) override {}
  void AcceptFromInbox(iigoogleplay::RoomListener*) override { requests.push_back("inbox"); }
  void AcceptInvitation(const std::string& id, iigoogleplay::RoomListener*) override {
    requests.push_back("accept " + id);
  }
  // The bytes are copied because a span does not own them and the sender's buffer may be gone when
  // the test looks.
  void SendMessageToAll(bool, std::span<const std::uint8_t> data) override { sent.emplace_back(data.begin(), data.end()); }
  // The two numbers are ignored and the whole span is recorded.
  void SendMessageToAll(bool r, std::span<const std::uint8_t> data, int, int) override { SendMessageToAll(r, data); }
  // The recipient is dropped, so a message to one player looks in sent like one to all.
  void SendMessage(bool r, const std::string&, std::span<const std::uint8_t> data) override { SendMessageToAll(r, data); }
  void SendMessage(bool r, const std::string&, std::span<const std::uint8_t> data, int, int) override { SendMessageToAll(r, data); }
  iigoogleplay::ParticipantList GetConnectedParticipants() override { return participants; }
  std::shared_ptr<iigoogleplay::Participant> GetSelf() override { return self; }
  std::shared_ptr<iigoogleplay::Participant> GetParticipant(const std::string& id) override {
    for (auto& p : participants)
      if (p->ParticipantId() == id) return p;
    return nullptr;
  }
  std::shared_ptr<iigoogleplay::Invitation> GetInvitation() override { return nullptr; }
  // Only counted: the participants stay and IsRoomConnected still returns true.
  void LeaveRoom() override { leaves++; }
  bool IsRoomConnected() override { return true; }
  void DeclineInvitation(const std::string&) override {}

  // The state signals sent, as key=value.
  std::vector<std::string> SentStates() const {
    std::vector<std::string> out;
    for (auto& b : sent)
      if (!b.empty() && b[0] == 11) {
        auto s = SocketMessages::FromBytes<MessageGameState>(b, 1);
        out.push_back(std::to_string(s.key) + "=" + std::to_string(s.value));
      }
    return out;
  }
};

class FakeScreen : public vornix::game::RaceGame {
 public:
  // One line per call in the order they came, so a test can compare the whole course of a race at
  // once.
  std::vector<std::string> calls;
  bool isMultiplayer = false;
  std::shared_ptr<const vornix::server_responses::GameSessionWithQuestions> session;
  std::vector<std::pair<int, MessageGameMove>> moves;
  host::Event<> gameOver;

  // Kept as a flag only; it adds no line to calls.
  void SetIsMultiplayer(bool v) override { isMultiplayer = v; }
  void InitRaceAsHost(std::shared_ptr<const vornix::server_responses::GameSessionWithQuestions> s, int me) override {
    // Keeps the pointer itself, so a test can check that the screen got the very session it handed
    // over.
    session = s;
    calls.push_back("init host " + std::to_string(me));
  }
  void InitRaceAsClient(std::shared_ptr<const vornix::server_responses::GameSessionWithQuestions> s, int me) override {
    session = s;
    calls.push_back("init client " + std::to_string(me));
  }
  void ReadyAndStart() override { calls.push_back("start"); }
  void RemotePlayerMove(int playerId, const std::string& senderId, const MessageGameMove& move) override {
    calls.push_back("move " + std::to_string(playerId) + " " + senderId);
    // The line above names the player and the sender; the move's own fields are found only here.
    moves.emplace_back(playerId, move);
  }
  // The value is not recorded, so a test sees the key and the sender but not what came with them.
  void ReceiveStateSignal(GameStateKey key, int value, const std::string& senderId) override {
    calls.push_back("state " + ToString(key) + " " + senderId);
  }
  void EndRace(vornix::game::GameOverType type, const std::vector<std::string>&) override {
    calls.push_back(std::string("game over ") + vornix::game::ToString(type));
    // Raised after the line is added, so a listener that looks at calls already finds the game
    // over there.
    gameOver();
  }
  host::Event<>& GameOverEvent() override { return gameOver; }
};

class FakeSocial : public host::ISocialPlatform {
 public:
  class User : public host::ILocalUser {
   public:
    // Set to false to play a user who is not signed in.
    bool signedIn = true;
    std::string userName() const override { return "local user"; }
    std::string id() const override { return "local-id"; }
    bool isFriend() const override { return false; }
    host::UserState state() const override { return host::UserState::Online; }
    std::shared_ptr<host::Sprite> image() override { return nullptr; }
    bool authenticated() const override { return signedIn; }
    bool underage() const override { return false; }
    std::vector<std::shared_ptr<host::IUserProfile>> friends() const override { return {}; }
    // The callback is dropped without an answer, so code that waits for a sign-in stays waiting.
    // What a test can change is signedIn.
    void Authenticate(std::function<void(bool)>) override {}
    void Authenticate(std::function<void(bool, std::string)>) override {}
    void LoadFriends(std::function<void(bool)>) override {}
  } user;
  // Returns the same member every time, so a change to user is seen by whoever already holds the
  // reference.
  host::ILocalUser& localUser() override { return user; }
  void Authenticate(host::ILocalUser&, std::function<void(bool)>) override {}
  void Authenticate(host::ILocalUser&, std::function<void(bool, std::string)>) override {}
  void LoadFriends(host::ILocalUser&, std::function<void(bool)>) override {}
  void LoadUsers(const std::vector<std::string>&, std::function<void(std::vector<std::shared_ptr<host::IUserProfile>>)>) override {}
  void ReportScore(std::int64_t, const std::string&, std::function<void(bool)>) override {}
  void ReportProgress(const std::string&, double, std::function<void(bool)>) override {}
  void ShowAchievementsUI() override {}
  void ShowLeaderboardUI() override {}
};

}  // namespace race_test
