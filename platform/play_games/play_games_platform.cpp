// SPDX-License-Identifier: MIT
#include "platform/play_games/play_games_platform.h"

#include "host/base/log.h"
#include "platform/play_games/desktop_play_games.h"

namespace platform::play_games {

namespace {

// Forwards the engine's social calls to one installed Play Games client. The client sits in a
// function-local static, created as DesktopPlayGames on first use, and the platform and its local
// user look it up again on each call. A client given to SetClient therefore serves the calls that
// follow, but InitializeInstance configures just the one installed at that moment. Sign-in goes
// through the platform's own localUser_, whichever user the engine passes in.
std::shared_ptr<IPlayGamesClient>& Installed() {
  static std::shared_ptr<IPlayGamesClient> client = std::make_shared<DesktopPlayGames>();
  return client;
}

}  // namespace

std::string PlayGamesLocalUser::userName() const {
  auto p = client_().LocalPlayer();
  return p ? p->userName() : std::string();
}

std::string PlayGamesLocalUser::id() const {
  auto p = client_().LocalPlayer();
  return p ? p->id() : std::string();
}

std::shared_ptr<host::Sprite> PlayGamesLocalUser::image() {
  auto p = client_().LocalPlayer();
  return p ? p->image() : nullptr;
}

void PlayGamesLocalUser::Authenticate(std::function<void(bool)> callback) {
  client_().Authenticate(true, std::move(callback));
}

void PlayGamesLocalUser::Authenticate(std::function<void(bool, std::string)> callback) {
  // The id is read when sign-in completes, not when it is asked for, because LocalPlayer has
  // nobody to give before that. The lambda keeps this, so the local user must outlive the
  // completion.
  client_().Authenticate(true, [this, callback = std::move(callback)](bool ok) {
    if (callback) callback(ok, ok ? id() : std::string());
  });
}

void PlayGamesLocalUser::LoadFriends(std::function<void(bool)> callback) {
  // Play Games keeps no friends list for this game.
  if (callback) callback(false);
}

PlayGamesPlatform& PlayGamesPlatform::Instance() { return *Shared(); }

std::shared_ptr<PlayGamesPlatform> PlayGamesPlatform::Shared() {
  // The constructor is private, so make_shared could not reach it.
  static std::shared_ptr<PlayGamesPlatform> instance(new PlayGamesPlatform());
  return instance;
}

void PlayGamesPlatform::SetClient(std::shared_ptr<IPlayGamesClient> client) {
  // Null brings back a new desktop client, since Client() dereferences the pointer unchecked.
  // References taken from Client() earlier dangle once the old client's last owner is gone.
  Installed() = client ? std::move(client) : std::make_shared<DesktopPlayGames>();
}

IPlayGamesClient& PlayGamesPlatform::Client() { return *Installed(); }

void PlayGamesPlatform::InitializeInstance(const PlayGamesClientConfiguration& configuration) {
  Client().Initialize(configuration);
  Client().SetDebugLogging(DebugLogEnabled);
}

void PlayGamesPlatform::Activate() {
  // Sent again here so that a change to DebugLogEnabled since InitializeInstance still reaches the
  // client.
  Client().SetDebugLogging(DebugLogEnabled);
  host::Social::SetActive(&Instance());
}

void PlayGamesPlatform::Authenticate(host::ILocalUser&, std::function<void(bool)> callback) {
  localUser_.Authenticate(std::move(callback));
}

void PlayGamesPlatform::Authenticate(host::ILocalUser&, std::function<void(bool, std::string)> callback) {
  localUser_.Authenticate(std::move(callback));
}

void PlayGamesPlatform::LoadFriends(host::ILocalUser&, std::function<void(bool)> callback) {
  localUser_.LoadFriends(std::move(callback));
}

// Looks nobody up: the callback runs before this returns, with an empty list.
void PlayGamesPlatform::LoadUsers(const std::vector<std::string>&,
                                  std::function<void(std::vector<std::shared_ptr<host::IUserProfile>>)> callback) {
  if (callback) callback({});
}

void PlayGamesPlatform::ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> callback) {
  Client().ReportScore(score, board, std::move(callback));
}

void PlayGamesPlatform::ReportProgress(const std::string& achievementId, double progress,
                                       std::function<void(bool)> callback) {
  Client().ReportProgress(achievementId, progress, std::move(callback));
}

void PlayGamesPlatform::ShowAchievementsUI() { Client().ShowAchievementsUI(); }

void PlayGamesPlatform::ShowLeaderboardUI() { Client().ShowAllLeaderboardsUI(); }

}  // namespace platform::play_games
