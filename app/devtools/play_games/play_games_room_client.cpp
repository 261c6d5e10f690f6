// SPDX-License-Identifier: MIT
#include "app/devtools/play_games/play_games_room_client.h"

#include "app/devtools/play_games/participant_conversion.h"

namespace brainory {

// Forwards the game's room calls to a Play Games real-time client and translates what comes back.
// The calls reach that client through PlayGames(), which chooses between an injected client and
// the platform's own. Calls that create or join a room pass Listener, and the room's events then
// arrive at that race manager. Participants cross the boundary through ParticipantConversion in
// both the query results and the leave event, while ids, flags and message bytes go through
// untouched.
void PlayGamesRaceManager::OnParticipantLeft(std::shared_ptr<platform::play_games::Participant> participant) {
  // The qualified name selects the base handler that takes the game's own record and bypasses
  // virtual dispatch. A null participant is handed on as null.
  RaceManager::OnParticipantLeft(ParticipantConversion::Convert(participant));
}

// The adapter shares ownership of the listener but only borrows playGames, so an injected client
// must outlive the adapter.
PlayGamesRoomClient::PlayGamesRoomClient(std::shared_ptr<PlayGamesRaceManager> listener,
                                                                     platform::play_games::IRealTimeMultiplayerClient* playGames)
    : Listener(std::move(listener)), playGames_(playGames) {}

platform::play_games::IRealTimeMultiplayerClient& PlayGamesRoomClient::PlayGames() {
  // The platform instance is looked up at call time, not in the constructor, so building an
  // adapter without a client does not touch the platform.
  return playGames_ ? *playGames_ : platform::play_games::PlayGamesPlatform::Instance().RealTime();
}

void PlayGamesRoomClient::CreateQuickGame(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                        own::RoomListener*) {
  // The client receives a raw pointer and no ownership; it is this adapter's Listener member that
  // keeps the race manager alive. The opponent limits are not checked here.
  PlayGames().CreateQuickGame(mn, mx, variant, Listener.get());
}

void PlayGamesRoomClient::CreateQuickGame(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                        std::uint64_t mask, own::RoomListener*) {
  PlayGames().CreateQuickGame(mn, mx, variant, mask, Listener.get());
}

void PlayGamesRoomClient::CreateWithInvitationScreen(std::uint32_t mn, std::uint32_t mx, std::uint32_t variant,
                                                                   own::RoomListener*) {
  PlayGames().CreateWithInvitationScreen(mn, mx, variant, Listener.get());
}

void PlayGamesRoomClient::ShowWaitingRoomUI() { PlayGames().ShowWaitingRoomUI(); }

void PlayGamesRoomClient::GetAllInvitations(
    std::function<void(std::vector<std::shared_ptr<own::Invitation>>)> callback) {
  // The callback is captured by copy because the client may answer after this method has returned.
  // Conversion comes before the callback, so a non-empty list throws out of this lambda and the
  // callback is not run; an empty list reaches it as an empty list.
  PlayGames().GetAllInvitations([callback](std::vector<std::shared_ptr<platform::play_games::Invitation>> invitations) {
    auto converted = ParticipantConversion::Convert(invitations);
    if (callback) callback(converted);
  });
}

void PlayGamesRoomClient::AcceptFromInbox(own::RoomListener*) {
  PlayGames().AcceptFromInbox(Listener.get());
}

void PlayGamesRoomClient::AcceptInvitation(const std::string& invitationId, own::RoomListener*) {
  PlayGames().AcceptInvitation(invitationId, Listener.get());
}

void PlayGamesRoomClient::SendMessageToAll(bool reliable, std::span<const std::uint8_t> data) {
  PlayGames().SendMessageToAll(reliable, data);
}

void PlayGamesRoomClient::SendMessageToAll(bool reliable, std::span<const std::uint8_t> data, int offset,
                                                         int length) {
  // Offset and length are not checked against the span here; the client gets the full span and
  // both numbers.
  PlayGames().SendMessageToAll(reliable, data, offset, length);
}

void PlayGamesRoomClient::SendMessage(bool reliable, const std::string& participantId,
                                                    std::span<const std::uint8_t> data) {
  PlayGames().SendMessage(reliable, participantId, data);
}

void PlayGamesRoomClient::SendMessage(bool reliable, const std::string& participantId,
                                                    std::span<const std::uint8_t> data, int offset, int length) {
  PlayGames().SendMessage(reliable, participantId, data, offset, length);
}

own::ParticipantList PlayGamesRoomClient::GetConnectedParticipants() {
  // The list and its records are built anew on each call, so they are a snapshot: changing them
  // has no effect on the client's participants.
  return ParticipantConversion::Convert(PlayGames().GetConnectedParticipants());
}

std::shared_ptr<own::Participant> PlayGamesRoomClient::GetSelf() {
  return ParticipantConversion::Convert(PlayGames().GetSelf());
}

std::shared_ptr<own::Participant> PlayGamesRoomClient::GetParticipant(const std::string& participantId) {
  return ParticipantConversion::Convert(PlayGames().GetParticipant(participantId));
}

std::shared_ptr<own::Invitation> PlayGamesRoomClient::GetInvitation() {
  // The client is asked first, and only then does the conversion throw, even when the client has
  // no invitation and returns null.
  return ParticipantConversion::Convert(PlayGames().GetInvitation());
}

void PlayGamesRoomClient::LeaveRoom() { PlayGames().LeaveRoom(); }

bool PlayGamesRoomClient::IsRoomConnected() { return PlayGames().IsRoomConnected(); }

void PlayGamesRoomClient::DeclineInvitation(const std::string& invitationId) {
  PlayGames().DeclineInvitation(invitationId);
}

}  // namespace brainory
