// SPDX-License-Identifier: MIT
#include "platform/play_games/scripted_play_games.h"

#include <algorithm>
#include <stdexcept>

#include "host/base/log.h"
#include "host/scene/main_thread.h"

namespace platform::play_games {

namespace {

// Plays the part of Play Games in-process: a device logs requests and answers them from its script
// fields, while a hub matches devices into rooms. The hub keeps its seats in order of arrival,
// with room -1 while waiting and a positive number once matched. A room request passes through
// RequestRoom to Join, which then tries FormRoom; messages pass through Send to the other seats
// with the same room number. Room state changes at once, but listeners and completions are posted
// to the main thread and hear of it later.
void Later(std::function<void()> work) { host::MainThread::Post(std::move(work)); }

std::string Text(bool v) { return v ? "true" : "false"; }

}  // namespace

// The hub.

std::shared_ptr<ScriptedRoomHub::Seat> ScriptedRoomHub::SeatOf(const ScriptedPlayGames& device) const {
  // Matches by address. There is at most one seat a device, because Join removes the old one
  // first.
  for (auto& s : seats_)
    if (s->device == &device) return s;
  return nullptr;
}

std::vector<std::shared_ptr<ScriptedRoomHub::Seat>> ScriptedRoomHub::RoomOf(int room) const {
  std::vector<std::shared_ptr<Seat>> out;
  // Passing -1 would gather the waiting seats, so callers check for a formed room first.
  for (auto& s : seats_)
    if (s->room == room) out.push_back(s);
  // Gives all members the same order whatever their arrival. Ids compare as text, so "p_10" comes
  // before "p_2".
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a->participant->participantId < b->participant->participantId; });
  return out;
}

// The event reaches the seat's listener on the frame loop, unless the seat has gone by then.
void ScriptedRoomHub::Tell(const std::shared_ptr<Seat>& seat, std::function<void(RealTimeMultiplayerListener&)> event) {
  std::weak_ptr<Seat> weak = seat;
  // The weak pointer lets an event lapse once nothing holds the seat. A Leave that tells the
  // leaver holds it in its own posted event, so events queued earlier can still be heard before
  // OnLeftRoom.
  Later([weak, event = std::move(event)] {
    if (auto s = weak.lock(); s && s->listener) event(*s->listener);
  });
}

void ScriptedRoomHub::Join(ScriptedPlayGames& device, std::uint32_t minOpponents, std::uint32_t maxOpponents,
                           RealTimeMultiplayerListener* listener) {
  // Keeps one seat a device: a new request gives up the old room or place in the queue, and the
  // old listener hears OnLeftRoom.
  Leave(device);
  auto participant = std::make_shared<Participant>();
  // Numbers are not reused within a hub, so a device that joins again gets a new id.
  participant->participantId = "p_" + std::to_string(nextParticipant_++);
  participant->player = device.player;
  participant->displayName = device.player ? device.player->userName() : participant->participantId;
  participant->status = ParticipantStatus::Joined;
  // The maximum is raised to the minimum if it is lower: 3 and 1 become 3 and 3. Otherwise
  // FormRoom would wait for four devices and then seat two.
  auto seat = std::make_shared<Seat>(Seat{&device, listener, participant, minOpponents, std::max(minOpponents, maxOpponents)});
  seats_.push_back(seat);
  // Posted before FormRoom so that 20 percent is queued ahead of 100.
  Tell(seat, [](RealTimeMultiplayerListener& l) { l.OnRoomSetupProgress(20); });
  FormRoom();
}

void ScriptedRoomHub::FormRoom() {
  std::vector<std::shared_ptr<Seat>> waiting;
  for (auto& s : seats_)
    if (s->room < 0) waiting.push_back(s);
  // The longest-waiting seat decides for all. With counts 1 and 3 the room forms when a second
  // device arrives, as 2 >= 1 + 1, without waiting for four. Larger rooms come about when a
  // demanding first seat leaves: nothing forms until the next Join, which may then find three
  // waiting and seat them together.
  if (waiting.empty() || waiting.size() < waiting.front()->minOpponents + 1) return;
  std::size_t size = std::min<std::size_t>(waiting.size(), waiting.front()->maxOpponents + 1);
  int room = nextRoom_++;
  // Seats beyond size keep room -1 and their place in the queue.
  for (std::size_t i = 0; i < size; ++i) {
    waiting[i]->room = room;
    waiting[i]->participant->connectedToRoom = true;
  }
  // Read after all the seats are marked, so that each member's list of peers is complete.
  auto members = RoomOf(room);
  for (auto& seat : members) {
    std::vector<std::string> others;
    for (auto& m : members)
      if (m != seat) others.push_back(m->participant->participantId);
    // One event makes the three calls, which fixes their order: peers are known before the room is
    // reported connected. In a room of p_1, p_2 and p_3, p_2 hears of p_1 and p_3.
    Tell(seat, [others](RealTimeMultiplayerListener& l) {
      l.OnRoomSetupProgress(100);
      l.OnPeersConnected(others);
      l.OnRoomConnected(true);
    });
  }
}

void ScriptedRoomHub::Send(ScriptedPlayGames& device, bool reliable, const std::string& toId,
                           std::span<const std::uint8_t> data) {
  auto from = SeatOf(device);
  if (!from || from->room < 0) return;
  // Copied because the span belongs to the caller and may be gone when the event runs.
  std::vector<std::uint8_t> bytes(data.begin(), data.end());
  std::string fromId = from->participant->participantId;
  for (auto& seat : RoomOf(from->room)) {
    // An empty toId means everybody else. The sender's own id, or one not in the room, reaches
    // nobody and reports nothing.
    if (seat == from || (!toId.empty() && seat->participant->participantId != toId)) continue;
    Tell(seat, [reliable, fromId, bytes](RealTimeMultiplayerListener& l) { l.OnRealTimeMessageReceived(reliable, fromId, bytes); });
  }
}

void ScriptedRoomHub::Leave(ScriptedPlayGames& device, bool tellLeaver) {
  auto seat = SeatOf(device);
  if (!seat) return;
  // Removed first, so RoomOf below finds just those who stay. They keep their room number, even
  // when one member is left.
  std::erase(seats_, seat);
  // The participant is shared with lists handed out earlier, which show the change too.
  seat->participant->status = ParticipantStatus::Left;
  seat->participant->connectedToRoom = false;
  // The seat has left the hub: the event holds it until it is heard.
  if (tellLeaver && seat->listener) Later([seat] { seat->listener->OnLeftRoom(); });
  // A seat still waiting leaves without a word to the others; LeaveBeforeComplete is the variant
  // that tells them.
  if (seat->room < 0) return;
  std::string id = seat->participant->participantId;
  for (auto& other : RoomOf(seat->room))
    Tell(other, [id](RealTimeMultiplayerListener& l) { l.OnPeersDisconnected({id}); });
}

// Does nothing once the room has formed. The device that gives up gets no event itself.
void ScriptedRoomHub::LeaveBeforeComplete(ScriptedPlayGames& device) {
  auto seat = SeatOf(device);
  if (!seat || seat->room >= 0) return;
  std::erase(seats_, seat);
  seat->participant->status = ParticipantStatus::Left;
  auto participant = seat->participant;
  for (auto& other : seats_)
    if (other->room < 0) Tell(other, [participant](RealTimeMultiplayerListener& l) { l.OnParticipantLeft(participant); });
}

ParticipantList ScriptedRoomHub::Participants(const ScriptedPlayGames& device) const {
  auto seat = SeatOf(device);
  ParticipantList out;
  // Empty while waiting, although Self already returns the device's participant by then.
  if (!seat || seat->room < 0) return out;
  for (auto& s : RoomOf(seat->room)) out.push_back(s->participant);
  return out;
}

std::shared_ptr<Participant> ScriptedRoomHub::Self(const ScriptedPlayGames& device) const {
  auto seat = SeatOf(device);
  return seat ? seat->participant : nullptr;
}

bool ScriptedRoomHub::InRoom(const ScriptedPlayGames& device) const {
  auto seat = SeatOf(device);
  return seat && seat->room >= 0;
}

// The device.

ScriptedPlayGames::ScriptedPlayGames(std::shared_ptr<ScriptedRoomHub> hub, std::string playerName, std::string playerId)
    : player(std::make_shared<Player>(std::move(playerName), std::move(playerId), "")), hub_(std::move(hub)) {}

// Leaving also removes the seat's plain pointer to this device, since a shared hub can outlive it.
ScriptedPlayGames::~ScriptedPlayGames() {
  // Its own listener may be gone with it: only the others hear.
  if (hub_) hub_->Leave(*this, false);
}

void ScriptedPlayGames::Record(std::string name, std::vector<std::string> args) {
  calls.push_back({std::move(name), std::move(args)});
}

std::vector<std::string> ScriptedPlayGames::CallNames() const {
  std::vector<std::string> out;
  for (auto& c : calls) out.push_back(c.name);
  return out;
}

void ScriptedPlayGames::Initialize(const PlayGamesClientConfiguration& c) {
  Record("Initialize", {Text(c.enableSavedGames)});
  // Thrown after the call is logged and before configuration is set, so a failed start shows in
  // calls but leaves configuration as it was.
  if (initializeFails) throw std::runtime_error("the scripted Play Games services do not start");
  configuration = c;
}

void ScriptedPlayGames::SetDebugLogging(bool enabled) {
  Record("SetDebugLogging", {Text(enabled)});
  debugLogging = enabled;
}

void ScriptedPlayGames::Authenticate(bool interactive, std::function<void(bool)> callback) {
  Record("Authenticate", {Text(interactive)});
  // The outcome is fixed when asked: changing signInSucceeds before the completion runs affects
  // later attempts, not this one.
  bool ok = signInSucceeds;
  std::weak_ptr<int> alive = alive_;
  Later([this, alive, ok, callback] {
    if (alive.expired()) return;
    // Set before the callback so that it can already read the player. A failed attempt also signs
    // out a player who was signed in.
    signedIn_ = ok;
    if (callback) callback(ok);
  });
}

void ScriptedPlayGames::ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback) {
  Record("ReportScore", {std::to_string(score), leaderboardId});
  // A refused score still appears in calls, but not in reportedScores.
  bool ok = signedIn_ && reportsSucceed;
  if (ok) reportedScores.push_back({leaderboardId, score});
  // Captures nothing of the device, so it does not need the alive_ check that Authenticate makes.
  if (callback) Later([ok, callback] { callback(ok); });
}

void ScriptedPlayGames::ShowAllLeaderboardsUI() { Record("ShowAllLeaderboardsUI"); }
void ScriptedPlayGames::ShowAchievementsUI() { Record("ShowAchievementsUI"); }

void ScriptedPlayGames::ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback) {
  // std::to_string writes six decimals, so a progress of 100 is logged as "100.000000".
  Record("ReportProgress", {achievementId, std::to_string(progress)});
  bool ok = signedIn_;
  if (callback) Later([ok, callback] { callback(ok); });
}

void ScriptedPlayGames::SetGravityForPopups(Gravity gravity) {
  Record("SetGravityForPopups");
  popupGravity = gravity;
}

void ScriptedPlayGames::RequestRoom(std::uint32_t minOpponents, std::uint32_t maxOpponents,
                                    RealTimeMultiplayerListener* listener) {
  // A scripted failure never reaches the hub, so a seat the device already holds stays. The
  // listener hears OnRoomConnected(false) with no progress before it.
  if (roomFails) {
    if (listener) Later([listener] { listener->OnRoomConnected(false); });
    return;
  }
  hub_->Join(*this, minOpponents, maxOpponents, listener);
}

// The variant is logged but plays no part in matching: devices asking for different variants can
// share a room.
void ScriptedPlayGames::CreateQuickGame(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                        RealTimeMultiplayerListener* listener) {
  Record("CreateQuickGame", {std::to_string(mn), std::to_string(mx), std::to_string(variant)});
  RequestRoom(mn, mx, listener);
}

void ScriptedPlayGames::CreateQuickGame(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant, std::uint64_t mask,
                                        RealTimeMultiplayerListener* listener) {
  Record("CreateQuickGame", {std::to_string(mn), std::to_string(mx), std::to_string(variant), std::to_string(mask)});
  RequestRoom(mn, mx, listener);
}

void ScriptedPlayGames::CreateWithInvitationScreen(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                   RealTimeMultiplayerListener* listener) {
  Record("CreateWithInvitationScreen", {std::to_string(mn), std::to_string(mx), std::to_string(variant)});
  RequestRoom(mn, mx, listener);
}

void ScriptedPlayGames::ShowWaitingRoomUI() { Record("ShowWaitingRoomUI"); }

void ScriptedPlayGames::GetAllInvitations(std::function<void(std::vector<std::shared_ptr<Invitation>>)> callback) {
  Record("GetAllInvitations");
  // Copies the list now, so invitations added before the callback runs are not in it.
  auto list = invitations;
  if (callback) Later([list, callback] { callback(list); });
}

void ScriptedPlayGames::AcceptFromInbox(RealTimeMultiplayerListener* listener) {
  Record("AcceptFromInbox");
  // Not tied to an inviter: the device queues for one opponent like any other request.
  RequestRoom(1, 1, listener);
}

void ScriptedPlayGames::AcceptInvitation(const std::string& invitationId, RealTimeMultiplayerListener* listener) {
  Record("AcceptInvitation", {invitationId});
  RequestRoom(1, 1, listener);
}

std::span<const std::uint8_t> ScriptedPlayGames::Slice(std::span<const std::uint8_t> data, int offset, int length) {
  // The signs are checked first because a negative int would turn into a huge size_t. Of 10 bytes,
  // offset 8 with length 3 is refused, as 11 > 10, while offset 10 with length 0 fits.
  if (offset < 0 || length < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > data.size()) {
    host::Log::Error("Play Games > offset " + std::to_string(offset) + " and length " + std::to_string(length) +
                     " lie outside the " + std::to_string(data.size()) + " bytes given; nothing sent");
    return {};
  }
  return data.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

void ScriptedPlayGames::SendMessageToAll(bool reliable, std::span<const std::uint8_t> data) {
  Record("SendMessageToAll", {Text(reliable), std::to_string(data.size())});
  // Logged before the hub looks for a room, so sent also holds messages that reached nobody.
  sent.push_back({reliable, "", {data.begin(), data.end()}});
  hub_->Send(*this, reliable, "", data);
}

void ScriptedPlayGames::SendMessageToAll(bool reliable, std::span<const std::uint8_t> data, int offset, int length) {
  auto part = Slice(data, offset, length);
  // Empty with a non-zero length means that Slice refused the range, and the call leaves no trace
  // in calls or sent. A length of 0 goes on as an empty message.
  if (part.empty() && length != 0) return;
  SendMessageToAll(reliable, part);
}

void ScriptedPlayGames::SendMessage(bool reliable, const std::string& participantId, std::span<const std::uint8_t> data) {
  Record("SendMessage", {Text(reliable), participantId, std::to_string(data.size())});
  sent.push_back({reliable, participantId, {data.begin(), data.end()}});
  hub_->Send(*this, reliable, participantId, data);
}

void ScriptedPlayGames::SendMessage(bool reliable, const std::string& participantId, std::span<const std::uint8_t> data,
                                    int offset, int length) {
  auto part = Slice(data, offset, length);
  if (part.empty() && length != 0) return;
  SendMessage(reliable, participantId, part);
}

ParticipantList ScriptedPlayGames::GetConnectedParticipants() { return hub_->Participants(*this); }

std::shared_ptr<Participant> ScriptedPlayGames::GetSelf() { return hub_->Self(*this); }

std::shared_ptr<Participant> ScriptedPlayGames::GetParticipant(const std::string& participantId) {
  // Searches the formed room, so while the device waits even its own id gives null.
  for (auto& p : hub_->Participants(*this))
    if (p->participantId == participantId) return p;
  return nullptr;
}

// Returns the script's single invitation, which is separate from the invitations list and is not
// cleared by reading.
std::shared_ptr<Invitation> ScriptedPlayGames::GetInvitation() {
  Record("GetInvitation");
  return invitation;
}

void ScriptedPlayGames::LeaveRoom() {
  Record("LeaveRoom");
  hub_->Leave(*this);
}

bool ScriptedPlayGames::IsRoomConnected() { return hub_->InRoom(*this); }

// Only logged: the scripted invitations stay as they are.
void ScriptedPlayGames::DeclineInvitation(const std::string& invitationId) { Record("DeclineInvitation", {invitationId}); }

}  // namespace platform::play_games
