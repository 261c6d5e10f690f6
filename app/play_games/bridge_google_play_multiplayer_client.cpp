/*
 * Forwards the game's room calls to a Play Games real-time client and turns the participants it
 * returns into the game's own records through Convert_Participant. PlayGames() picks the client
 * anew on each call. Events come back the other way: Play Games calls the BridgeRaceManager in
 * Listener, which hands them to its RaceManager base. Requests lend the manager as a raw pointer,
 * so Listener has to keep it alive while a room may still call it.
 */
#include "app/play_games/bridge_google_play_multiplayer_client.h"

#include "app/play_games/convert_participant.h"

namespace brainory {

// The parameter type tells this overload from the one RaceManager has for the game's own record.
// The qualified call goes straight to the base overload, and a null participant reaches it as
// null.
void BridgeRaceManager::OnParticipantLeft(std::shared_ptr<platform::play_games::Participant> participant) {
  RaceManager::OnParticipantLeft(Convert_Participant::Convert(participant));
}

// playGames is borrowed, not owned: a client given here must outlive the adapter.
BridgeGooglePlayMultiplayerClient::BridgeGooglePlayMultiplayerClient(std::shared_ptr<BridgeRaceManager> listener,
                                                                     platform::play_games::IRealTimeMultiplayerClient* playGames)
    : Listener(std::move(listener)), playGames_(playGames) {}

// Nothing is cached, so building the adapter does not touch the platform instance; the first
// forwarded call does.
platform::play_games::IRealTimeMultiplayerClient& BridgeGooglePlayMultiplayerClient::PlayGames() {
  return playGames_ ? *playGames_ : platform::play_games::PlayGamesPlatform::Instance().RealTime();
}

void BridgeGooglePlayMultiplayerClient::CreateQuickGame(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                        own::IQRealTimeMultiplayerListener*) {
  PlayGames().CreateQuickGame(mn, mx, variant, Listener.get());
}

void BridgeGooglePlayMultiplayerClient::CreateQuickGame(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                        std::uint64_t mask, own::IQRealTimeMultiplayerListener*) {
  PlayGames().CreateQuickGame(mn, mx, variant, mask, Listener.get());
}

void BridgeGooglePlayMultiplayerClient::CreateWithInvitationScreen(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                                   own::IQRealTimeMultiplayerListener*) {
  PlayGames().CreateWithInvitationScreen(mn, mx, variant, Listener.get());
}

void BridgeGooglePlayMultiplayerClient::ShowWaitingRoomUI() { PlayGames().ShowWaitingRoomUI(); }

void BridgeGooglePlayMultiplayerClient::GetAllInvitations(
    std::function<void(std::vector<std::shared_ptr<own::Invitation>>)> callback) {
  // The lambda holds its own copy of callback, since it may run after this method has returned.
  // Conversion comes first: an empty list reaches callback empty, while a list with an invitation
  // raises std::logic_error before callback is reached.
  PlayGames().GetAllInvitations([callback](std::vector<std::shared_ptr<platform::play_games::Invitation>> invitations) {
    auto converted = Convert_Participant::Convert(invitations);
    if (callback) callback(converted);
  });
}

void BridgeGooglePlayMultiplayerClient::AcceptFromInbox(own::IQRealTimeMultiplayerListener*) {
  PlayGames().AcceptFromInbox(Listener.get());
}

void BridgeGooglePlayMultiplayerClient::AcceptInvitation(const std::string& invitationId, own::IQRealTimeMultiplayerListener*) {
  PlayGames().AcceptInvitation(invitationId, Listener.get());
}

void BridgeGooglePlayMultiplayerClient::SendMessageToAll(bool reliable, std::span<const std::uint8_t> data) {
  PlayGames().SendMessageToAll(reliable, data);
}

void BridgeGooglePlayMultiplayerClient::SendMessageToAll(bool reliable, std::span<const std::uint8_t> data, int offset,
                                                         int length) {
  // offset and length travel beside the whole span; nothing is cut or range-checked here.
  PlayGames().SendMessageToAll(reliable, data, offset, length);
}

void BridgeGooglePlayMultiplayerClient::SendMessage(bool reliable, const std::string& participantId,
                                                    std::span<const std::uint8_t> data) {
  PlayGames().SendMessage(reliable, participantId, data);
}

void BridgeGooglePlayMultiplayerClient::SendMessage(bool reliable, const std::string& participantId,
                                                    std::span<const std::uint8_t> data, int offset, int length) {
  PlayGames().SendMessage(reliable, participantId, data, offset, length);
}

own::ParticipantList BridgeGooglePlayMultiplayerClient::GetConnectedParticipants() {
  return Convert_Participant::Convert(PlayGames().GetConnectedParticipants());
}

std::shared_ptr<own::Participant> BridgeGooglePlayMultiplayerClient::GetSelf() {
  // Conversion builds a new record per call, so two calls for the same participant give different
  // pointers; compare participant ids instead.
  return Convert_Participant::Convert(PlayGames().GetSelf());
}

std::shared_ptr<own::Participant> BridgeGooglePlayMultiplayerClient::GetParticipant(const std::string& participantId) {
  return Convert_Participant::Convert(PlayGames().GetParticipant(participantId));
}

std::shared_ptr<own::Invitation> BridgeGooglePlayMultiplayerClient::GetInvitation() {
  return Convert_Participant::Convert(PlayGames().GetInvitation());
}

void BridgeGooglePlayMultiplayerClient::LeaveRoom() { PlayGames().LeaveRoom(); }

bool BridgeGooglePlayMultiplayerClient::IsRoomConnected() { return PlayGames().IsRoomConnected(); }

void BridgeGooglePlayMultiplayerClient::DeclineInvitation(const std::string& invitationId) {
  PlayGames().DeclineInvitation(invitationId);
}

}  // namespace brainory
