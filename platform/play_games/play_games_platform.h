// SPDX-License-Identifier: MIT
#pragma once
// Play Games as the engine's social platform: one instance over the Play Games client of this
// run (the desktop's offline one unless another is installed). Its local user is signed in once
// the client says so.
#include <memory>

#include "host/scene/social.h"
#include "platform/play_games/play_games_client.h"

namespace platform::play_games {

class PlayGamesLocalUser : public host::ILocalUser {
 public:
  explicit PlayGamesLocalUser(std::function<IPlayGamesClient&()> client) : client_(std::move(client)) {}
  bool authenticated() const override { return client_().IsAuthenticated(); }
  bool underage() const override { return false; }
  // The signed-in player's name and id; empty while nobody is signed in.
  std::string userName() const override;
  std::string id() const override;
  bool isFriend() const override { return false; }
  host::UserState state() const override { return authenticated() ? host::UserState::Online : host::UserState::Offline; }
  std::shared_ptr<host::Sprite> image() override;
  std::vector<std::shared_ptr<host::IUserProfile>> friends() const override { return {}; }
  void Authenticate(std::function<void(bool)> callback) override;
  void Authenticate(std::function<void(bool, std::string)> callback) override;
  void LoadFriends(std::function<void(bool)> callback) override;

 private:
  std::function<IPlayGamesClient&()> client_;
};

class PlayGamesPlatform : public host::ISocialPlatform {
 public:
  static PlayGamesPlatform& Instance();
  // The same instance, shared with the registry (which never ends it).
  static std::shared_ptr<PlayGamesPlatform> Shared();
  // The client behind the platform; the desktop's offline client unless replaced (tests).
  static void SetClient(std::shared_ptr<IPlayGamesClient> client);
  static IPlayGamesClient& Client();
  // Starts the client with the configuration; throws what the client throws.
  static void InitializeInstance(const PlayGamesClientConfiguration& configuration);
  static inline bool DebugLogEnabled = false;
  // Makes this the engine's active social platform (host::Social::Active).
  static void Activate();

  IRealTimeMultiplayerClient& RealTime() { return Client().RealTime(); }
  void SetGravityForPopups(Gravity gravity) { Client().SetGravityForPopups(gravity); }

  host::ILocalUser& localUser() override { return localUser_; }
  void Authenticate(host::ILocalUser& user, std::function<void(bool)> callback) override;
  void Authenticate(host::ILocalUser& user, std::function<void(bool, std::string)> callback) override;
  void LoadFriends(host::ILocalUser& user, std::function<void(bool)> callback) override;
  void LoadUsers(const std::vector<std::string>& userIds,
                 std::function<void(std::vector<std::shared_ptr<host::IUserProfile>>)> callback) override;
  void ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> callback) override;
  void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback) override;
  void ShowAchievementsUI() override;
  // Every leaderboard of the game.
  void ShowLeaderboardUI() override;

 private:
  PlayGamesPlatform() = default;
  PlayGamesLocalUser localUser_{[]() -> IPlayGamesClient& { return Client(); }};
};

}  // namespace platform::play_games
