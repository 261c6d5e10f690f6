// SPDX-License-Identifier: MIT
#include "platform/play_games/desktop_play_games.h"

#include "host/base/log.h"
#include "host/scene/main_thread.h"

namespace platform::play_games {

namespace {

// Answers the game's Play Games requests with refusals. Requests that take a callback or a
// listener post their negative answer to the main thread through this function, while the screens
// that cannot be shown only log a line. The room requests share NoRoom, so they all fail in the
// same way. No session or room state is kept; the debug flag is the only field.
void Later(std::function<void()> work) { host::MainThread::Post(std::move(work)); }

}  // namespace

void DesktopPlayGames::Initialize(const PlayGamesClientConfiguration&) {
  host::Log::Info("Play Games > not on this desktop: nobody signs in, scores and rooms stay on the phone");
}

void DesktopPlayGames::Authenticate(bool, std::function<void(bool)> callback) {
  if (debugLogging_) host::Log::Info("Play Games > sign-in: no Play Games on this desktop");
  // The lambda holds its own copy of the callback, since the parameter is gone once this method
  // returns. An empty callback is skipped, as calling it would throw std::bad_function_call.
  if (callback) Later([callback] { callback(false); });
}

void DesktopPlayGames::ReportScore(std::int64_t, const std::string&, std::function<void(bool)> callback) {
  if (callback) Later([callback] { callback(false); });
}

void DesktopPlayGames::ShowAllLeaderboardsUI() {
  host::Log::Info("Play Games > the leaderboards live on the phone's Play Games; nothing to show on this desktop");
}

void DesktopPlayGames::ShowAchievementsUI() {
  host::Log::Info("Play Games > the achievements live on the phone's Play Games; nothing to show on this desktop");
}

void DesktopPlayGames::ReportProgress(const std::string&, double, std::function<void(bool)> callback) {
  if (callback) Later([callback] { callback(false); });
}

void DesktopPlayGames::NoRoom(RealTimeMultiplayerListener* listener) {
  host::Log::Info("Play Games > no real-time rooms on this desktop");
  // Only the raw pointer is captured, so the listener must stay alive until the posted work has
  // run. A null listener gets the log line and no answer.
  if (listener) Later([listener] { listener->OnRoomConnected(false); });
}

void DesktopPlayGames::CreateQuickGame(std::uint32_t, std::uint32_t, std::uint32_t, RealTimeMultiplayerListener* l) { NoRoom(l); }
void DesktopPlayGames::CreateQuickGame(std::uint32_t, std::uint32_t, std::uint32_t, std::uint64_t,
                                       RealTimeMultiplayerListener* l) {
  NoRoom(l);
}
void DesktopPlayGames::CreateWithInvitationScreen(std::uint32_t, std::uint32_t, std::uint32_t,
                                                  RealTimeMultiplayerListener* l) {
  NoRoom(l);
}
void DesktopPlayGames::AcceptFromInbox(RealTimeMultiplayerListener* l) { NoRoom(l); }
void DesktopPlayGames::AcceptInvitation(const std::string&, RealTimeMultiplayerListener* l) { NoRoom(l); }

void DesktopPlayGames::GetAllInvitations(std::function<void(std::vector<std::shared_ptr<Invitation>>)> callback) {
  // The answer is an empty list, so callers need no separate failure case.
  if (callback) Later([callback] { callback({}); });
}

}  // namespace platform::play_games
