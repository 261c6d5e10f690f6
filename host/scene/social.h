// SPDX-License-Identifier: MIT
#pragma once
// The engine's social-platform interfaces: who a player is (a user profile), the signed-in local
// user, and the platform that signs in and keeps leaderboards. The local device user, remote
// racers, bots and Play Games players are all seen through IUserProfile.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Sprite;

// The platform's user states, in its order.
enum class UserState { Online = 0, OnlineAndAway = 1, OnlineAndBusy = 2, Offline = 3, Playing = 4 };

class IUserProfile {
 public:
  virtual ~IUserProfile() = default;
  virtual std::string userName() const = 0;
  virtual std::string id() const = 0;
  virtual bool isFriend() const = 0;
  virtual UserState state() const = 0;
  // None means the default picture. Not const: reading it may start loading the picture.
  virtual std::shared_ptr<Sprite> image() = 0;
  // Where the platform keeps the player's picture; empty when it keeps none.
  virtual std::string AvatarURL() const { return {}; }
  // The games platform's own player behind the profile, by its id; none for a profile of no
  // such platform. Two profiles of one platform player are the same player.
  virtual std::optional<std::string> PlatformPlayerId() const { return std::nullopt; }
};

// A profile that is only data: the offline local player and tests.
class UserProfile : public IUserProfile {
 public:
  UserProfile() = default;
  UserProfile(std::string userName, std::string id, bool isFriend, UserState state,
              std::shared_ptr<Sprite> image = nullptr)
      : userName_(std::move(userName)), id_(std::move(id)), isFriend_(isFriend), state_(state),
        image_(std::move(image)) {}

  std::string userName() const override { return userName_; }
  std::string id() const override { return id_; }
  bool isFriend() const override { return isFriend_; }
  UserState state() const override { return state_; }
  std::shared_ptr<Sprite> image() override { return image_; }

 private:
  std::string userName_;
  std::string id_;
  bool isFriend_ = false;
  UserState state_ = UserState::Offline;
  std::shared_ptr<Sprite> image_;
};

class ILocalUser : public IUserProfile {
 public:
  virtual bool authenticated() const = 0;
  virtual bool underage() const = 0;
  virtual std::vector<std::shared_ptr<IUserProfile>> friends() const = 0;
  virtual void Authenticate(std::function<void(bool)> callback) = 0;
  virtual void Authenticate(std::function<void(bool, std::string)> callback) = 0;
  virtual void LoadFriends(std::function<void(bool)> callback) = 0;
};

// The operations of a social platform that the game reaches. An implementation that cannot do
// one raises std::logic_error ("not implemented").
class ISocialPlatform {
 public:
  virtual ~ISocialPlatform() = default;
  virtual ILocalUser& localUser() = 0;
  virtual void Authenticate(ILocalUser& user, std::function<void(bool)> callback) = 0;
  virtual void Authenticate(ILocalUser& user, std::function<void(bool, std::string)> callback) = 0;
  virtual void LoadFriends(ILocalUser& user, std::function<void(bool)> callback) = 0;
  virtual void LoadUsers(const std::vector<std::string>& userIds,
                         std::function<void(std::vector<std::shared_ptr<IUserProfile>>)> callback) = 0;
  virtual void ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> callback) = 0;
  virtual void ReportProgress(const std::string& achievementId, double progress,
                              std::function<void(bool)> callback) = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI() = 0;
};

// The engine's active social platform (none until the game makes one active).
class Social {
 public:
  static ISocialPlatform* Active() { return active_; }
  static void SetActive(ISocialPlatform* platform) { active_ = platform; }

 private:
  static inline ISocialPlatform* active_ = nullptr;
};

}  // namespace host
