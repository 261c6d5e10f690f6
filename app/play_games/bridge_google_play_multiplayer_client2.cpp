/*
 * Sends the game's room calls to a socket client that lives in the scene and may vanish while the
 * adapter is still in use. Each forwarding method first asks Socket() for the client; a null
 * answer has already been logged there, so the method just skips the call or returns an empty
 * value. Records need no conversion because both sides use the same types. The race manager in
 * Listener is lent as a raw pointer and has to outlive the rooms requested with it.
 */
#include "app/play_games/bridge_google_play_multiplayer_client2.h"

#include "host/base/log.h"

namespace brainory {

// client is not checked here, so a missing one first shows up as a logged error when a room call
// is made.
BridgeGooglePlayMultiplayerClient2::BridgeGooglePlayMultiplayerClient2(
    std::shared_ptr<BridgeRaceManager2> listener, host::Ref<vornix::multiplayer::LocalRealTimeMultiplayerClient> client)
    : Listener(std::move(listener)), Client(std::move(client)) {}

// Looks the client up afresh and returns it, or null after logging. operation only goes into the
// message, as in "BridgeGooglePlayMultiplayerClient2 > LeaveRoom: the socket client is gone", so a
// renamed method needs its string changed by hand.
vornix::multiplayer::LocalRealTimeMultiplayerClient* BridgeGooglePlayMultiplayerClient2::Socket(const char* operation) {
  auto* c = Client.get();
  if (!c) host::Log::Error(std::string("BridgeGooglePlayMultiplayerClient2 > ") + operation + ": the socket client is gone");
  return c;
}

void BridgeGooglePlayMultiplayerClient2::CreateQuickGame(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                         own::IQRealTimeMultiplayerListener*) {
  if (auto* c = Socket("CreateQuickGame")) c->CreateQuickGame(mn, mx, variant, Listener.get());
}

void BridgeGooglePlayMultiplayerClient2::CreateQuickGame(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                         std::uint64_t mask, own::IQRealTimeMultiplayerListener*) {
  // Logs the same operation name as the overload without mask, so the log does not tell the two
  // apart.
  if (auto* c = Socket("CreateQuickGame")) c->CreateQuickGame(mn, mx, variant, mask, Listener.get());
}

void BridgeGooglePlayMultiplayerClient2::CreateWithInvitationScreen(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                                    own::IQRealTimeMultiplayerListener*) {
  if (auto* c = Socket("CreateWithInvitationScreen")) c->CreateWithInvitationScreen(mn, mx, variant, Listener.get());
}

void BridgeGooglePlayMultiplayerClient2::ShowWaitingRoomUI() {
  if (auto* c = Socket("ShowWaitingRoomUI")) c->ShowWaitingRoomUI();
}

void BridgeGooglePlayMultiplayerClient2::GetAllInvitations(
    std::function<void(std::vector<std::shared_ptr<own::Invitation>>)> callback) {
  // With the client gone, callback is dropped without being called, so a caller must not depend on
  // it to go on.
  if (auto* c = Socket("GetAllInvitations")) c->GetAllInvitations(std::move(callback));
}

void BridgeGooglePlayMultiplayerClient2::AcceptFromInbox(own::IQRealTimeMultiplayerListener*) {
  if (auto* c = Socket("AcceptFromInbox")) c->AcceptFromInbox(Listener.get());
}

void BridgeGooglePlayMultiplayerClient2::AcceptInvitation(const std::string& invitationId, own::IQRealTimeMultiplayerListener*) {
  if (auto* c = Socket("AcceptInvitation")) c->AcceptInvitation(invitationId, Listener.get());
}

void BridgeGooglePlayMultiplayerClient2::SendMessageToAll(bool reliable, std::span<const std::uint8_t> data) {
  if (auto* c = Socket("SendMessageToAll")) c->SendMessageToAll(reliable, data);
}

void BridgeGooglePlayMultiplayerClient2::SendMessageToAll(bool reliable, std::span<const std::uint8_t> data, int offset,
                                                          int length) {
  if (auto* c = Socket("SendMessageToAll")) c->SendMessageToAll(reliable, data, offset, length);
}

void BridgeGooglePlayMultiplayerClient2::SendMessage(bool reliable, const std::string& participantId,
                                                     std::span<const std::uint8_t> data) {
  if (auto* c = Socket("SendMessage")) c->SendMessage(reliable, participantId, data);
}

void BridgeGooglePlayMultiplayerClient2::SendMessage(bool reliable, const std::string& participantId,
                                                     std::span<const std::uint8_t> data, int offset, int length) {
  if (auto* c = Socket("SendMessage")) c->SendMessage(reliable, participantId, data, offset, length);
}

own::ParticipantList BridgeGooglePlayMultiplayerClient2::GetConnectedParticipants() {
  auto* c = Socket("GetConnectedParticipants");
  // An empty list also stands for a missing client; the logged error is what marks that case.
  return c ? c->GetConnectedParticipants() : own::ParticipantList{};
}

std::shared_ptr<own::Participant> BridgeGooglePlayMultiplayerClient2::GetSelf() {
  auto* c = Socket("GetSelf");
  // Null when the client is gone, so callers need a null check even if they had a room open
  // before.
  return c ? c->GetSelf() : nullptr;
}

std::shared_ptr<own::Participant> BridgeGooglePlayMultiplayerClient2::GetParticipant(const std::string& participantId) {
  auto* c = Socket("GetParticipant");
  return c ? c->GetParticipant(participantId) : nullptr;
}

std::shared_ptr<own::Invitation> BridgeGooglePlayMultiplayerClient2::GetInvitation() {
  auto* c = Socket("GetInvitation");
  return c ? c->GetInvitation() : nullptr;
}

void BridgeGooglePlayMultiplayerClient2::LeaveRoom() {
  if (auto* c = Socket("LeaveRoom")) c->LeaveRoom();
}

bool BridgeGooglePlayMultiplayerClient2::IsRoomConnected() {
  auto* c = Socket("IsRoomConnected");
  // The test of c comes first so that a missing client reads as not connected. Polling this after
  // the client is gone logs an error per call.
  return c && c->IsRoomConnected();
}

void BridgeGooglePlayMultiplayerClient2::DeclineInvitation(const std::string& invitationId) {
  if (auto* c = Socket("DeclineInvitation")) c->DeclineInvitation(invitationId);
}

}  // namespace brainory
