// SPDX-License-Identifier: MIT
#include "app/devtools/play_games/socket_room_adapter.h"

#include "host/base/log.h"

namespace brainory {

// Forwards the race's room calls to a socket client that lives in the scene and may disappear
// before the adapter does. The calls go through Socket(), which resolves the reference afresh and
// logs the operation's name when nothing is there. Without a client, commands end quietly and
// queries answer with an empty list, null or false, so only the log tells a lost client from an
// empty room. Calls that create or join a room pass Listener and ignore their own listener
// argument. Records need no conversion because the socket client already uses the game's types.
SocketRoomAdapter::SocketRoomAdapter(
    std::shared_ptr<SocketAdapterRaceManager> listener, host::Ref<vornix::multiplayer::SocketRoomClient> client)
    : Listener(std::move(listener)), Client(std::move(client)) {}

// The pointer is meant for the one call that follows. Storing it would defeat the check, since the
// component can be destroyed in a later frame.
vornix::multiplayer::SocketRoomClient* SocketRoomAdapter::Socket(const char* operation) {
  auto* c = Client.get();
  // Overloads pass the same operation name, so the two CreateQuickGame forms give identical log
  // lines.
  if (!c) host::Log::Error(std::string("SocketRoomAdapter > ") + operation + ": the socket client is gone");
  return c;
}

void SocketRoomAdapter::CreateQuickGame(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                         own::RoomListener*) {
  // The client gets a raw pointer, and the Listener member keeps the race manager alive behind it,
  // so the adapter has to be kept for as long as the room uses its listener.
  if (auto* c = Socket("CreateQuickGame")) c->CreateQuickGame(mn, mx, variant, Listener.get());
}

void SocketRoomAdapter::CreateQuickGame(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                         std::uint64_t mask, own::RoomListener*) {
  if (auto* c = Socket("CreateQuickGame")) c->CreateQuickGame(mn, mx, variant, mask, Listener.get());
}

void SocketRoomAdapter::CreateWithInvitationScreen(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                                    own::RoomListener*) {
  if (auto* c = Socket("CreateWithInvitationScreen")) c->CreateWithInvitationScreen(mn, mx, variant, Listener.get());
}

void SocketRoomAdapter::ShowWaitingRoomUI() {
  if (auto* c = Socket("ShowWaitingRoomUI")) c->ShowWaitingRoomUI();
}

void SocketRoomAdapter::GetAllInvitations(
    std::function<void(std::vector<std::shared_ptr<own::Invitation>>)> callback) {
  // With the client gone the callback is not run at all, not even with an empty list, so a caller
  // must not wait for it without another way out.
  if (auto* c = Socket("GetAllInvitations")) c->GetAllInvitations(std::move(callback));
}

void SocketRoomAdapter::AcceptFromInbox(own::RoomListener*) {
  if (auto* c = Socket("AcceptFromInbox")) c->AcceptFromInbox(Listener.get());
}

void SocketRoomAdapter::AcceptInvitation(const std::string& invitationId, own::RoomListener*) {
  if (auto* c = Socket("AcceptInvitation")) c->AcceptInvitation(invitationId, Listener.get());
}

void SocketRoomAdapter::SendMessageToAll(bool reliable, std::span<const std::uint8_t> data) {
  if (auto* c = Socket("SendMessageToAll")) c->SendMessageToAll(reliable, data);
}

void SocketRoomAdapter::SendMessageToAll(bool reliable, std::span<const std::uint8_t> data, int offset,
                                                          int length) {
  // The range is handed on as given; offset and length are not compared with the size of the span
  // here.
  if (auto* c = Socket("SendMessageToAll")) c->SendMessageToAll(reliable, data, offset, length);
}

void SocketRoomAdapter::SendMessage(bool reliable, const std::string& participantId,
                                                     std::span<const std::uint8_t> data) {
  if (auto* c = Socket("SendMessage")) c->SendMessage(reliable, participantId, data);
}

void SocketRoomAdapter::SendMessage(bool reliable, const std::string& participantId,
                                                     std::span<const std::uint8_t> data, int offset, int length) {
  if (auto* c = Socket("SendMessage")) c->SendMessage(reliable, participantId, data, offset, length);
}

own::ParticipantList SocketRoomAdapter::GetConnectedParticipants() {
  auto* c = Socket("GetConnectedParticipants");
  // An empty list therefore also stands for a lost client, not only for a room with nobody
  // connected.
  return c ? c->GetConnectedParticipants() : own::ParticipantList{};
}

std::shared_ptr<own::Participant> SocketRoomAdapter::GetSelf() {
  auto* c = Socket("GetSelf");
  return c ? c->GetSelf() : nullptr;
}

std::shared_ptr<own::Participant> SocketRoomAdapter::GetParticipant(const std::string& participantId) {
  auto* c = Socket("GetParticipant");
  // Null can mean that the client is gone as well as whatever the client itself means by it.
  return c ? c->GetParticipant(participantId) : nullptr;
}

std::shared_ptr<own::Invitation> SocketRoomAdapter::GetInvitation() {
  auto* c = Socket("GetInvitation");
  // Unlike the Play Games adapter, this one returns the invitation instead of throwing, because no
  // conversion is involved.
  return c ? c->GetInvitation() : nullptr;
}

void SocketRoomAdapter::LeaveRoom() {
  if (auto* c = Socket("LeaveRoom")) c->LeaveRoom();
}

bool SocketRoomAdapter::IsRoomConnected() {
  auto* c = Socket("IsRoomConnected");
  // The null test comes first, so a lost client reads as a room that is not connected.
  return c && c->IsRoomConnected();
}

void SocketRoomAdapter::DeclineInvitation(const std::string& invitationId) {
  if (auto* c = Socket("DeclineInvitation")) c->DeclineInvitation(invitationId);
}

}  // namespace brainory
