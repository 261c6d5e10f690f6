// SPDX-License-Identifier: MIT
#pragma once
// A Play Games player as the game sees it: name, id and an avatar that loads on first look.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "host/scene/social.h"

namespace vornix::multiplayer::iigoogleplay {

class PlayGamesUserProfile : public host::IUserProfile {
 public:
  // Fetches a picture and calls done on the main thread, with the picture or with an error
  // text. The game layer installs one over its HTTP client; without one every load fails.
  using AvatarLoader = std::function<void(const std::string& url,
                                          std::function<void(std::shared_ptr<host::Sprite>, std::string error)> done)>;
  static void SetAvatarLoader(AvatarLoader loader);

  PlayGamesUserProfile(std::string displayName, std::string playerId, std::string avatarUrl);

  // Keeps the picture unless the avatar URL changes.
  void ResetIdentity(std::string displayName, std::string playerId, std::string avatarUrl);

  std::string userName() const override { return mDisplayName; }
  std::string id() const override { return mPlayerId; }
  bool isFriend() const override { return true; }
  host::UserState state() const override { return host::UserState::Online; }
  std::string AvatarURL() const override { return mAvatarUrl; }
  std::optional<std::string> PlatformPlayerId() const override { return mPlayerId; }
  // The picture, none until one has loaded. The first look with a URL starts one download; looks
  // while it runs start no other.
  std::shared_ptr<host::Sprite> image() override;
  bool ImageLoading() const { return avatar_->loading.load(); }

  // Same player id (ordinal), and the other one is a profile of the platform's player too.
  bool Equals(const host::IUserProfile* other) const;
  std::size_t GetHashCode() const;
  std::string ToString() const;

  // The stand-in for a missing or failed avatar: one white pixel.
  static std::shared_ptr<host::Sprite> BlankPicture();

 private:
  // Outlives the profile while a download runs.
  struct Avatar {
    std::atomic<bool> loading{false};
    std::shared_ptr<host::Sprite> picture;
    std::string url;  // the profile's URL now: a download for an older one is dropped
  };
  static void LoadImage(std::shared_ptr<Avatar> avatar, std::string url);

  std::string mDisplayName;
  std::string mPlayerId;
  std::string mAvatarUrl;
  std::shared_ptr<Avatar> avatar_ = std::make_shared<Avatar>();
};

// A participant's player.
class Player : public PlayGamesUserProfile {
 public:
  Player(std::string displayName, std::string playerId, std::string avatarUrl)
      : PlayGamesUserProfile(std::move(displayName), std::move(playerId), std::move(avatarUrl)) {}
};

}  // namespace vornix::multiplayer::iigoogleplay
