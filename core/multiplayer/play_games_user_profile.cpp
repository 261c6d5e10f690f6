// SPDX-License-Identifier: MIT
#include "core/multiplayer/play_games_user_profile.h"

#include <typeinfo>

#include "host/base/log.h"
#include "host/scene/texture.h"

namespace vornix::multiplayer::iigoogleplay {

namespace {

// Holds a player's identity and fetches the avatar on demand. image() marks the shared Avatar
// record as loading and passes it to LoadImage, whose callback stores a picture and clears the
// mark. One loader serves all profiles and must be installed before the first look, or the blank
// picture is stored instead.
PlayGamesUserProfile::AvatarLoader& Loader() {
  static PlayGamesUserProfile::AvatarLoader loader;
  return loader;
}

}  // namespace

void PlayGamesUserProfile::SetAvatarLoader(AvatarLoader loader) { Loader() = std::move(loader); }

PlayGamesUserProfile::PlayGamesUserProfile(std::string displayName, std::string playerId, std::string avatarUrl)
    : mDisplayName(std::move(displayName)), mPlayerId(std::move(playerId)), mAvatarUrl(std::move(avatarUrl)) {
  // Must match the URL passed to LoadImage, or the finished download would be dropped.
  avatar_->url = mAvatarUrl;
}

void PlayGamesUserProfile::ResetIdentity(std::string displayName, std::string playerId, std::string avatarUrl) {
  mDisplayName = std::move(displayName);
  mPlayerId = std::move(playerId);
  if (avatarUrl != mAvatarUrl) {
    avatar_->picture = nullptr;
    mAvatarUrl = std::move(avatarUrl);
    avatar_->url = mAvatarUrl;
  }
  // Lets the next look start a download for a new URL while the old one is still running.
  avatar_->loading.store(false);
}

std::shared_ptr<host::Sprite> PlayGamesUserProfile::image() {
  if (!avatar_->loading.load() && !avatar_->picture && !mAvatarUrl.empty()) {
    host::Log::Info("Starting to load image: " + mAvatarUrl);
    // Set before the call because LoadImage can finish at once, as it does without a loader; set
    // afterwards, the mark would stay on.
    avatar_->loading.store(true);
    LoadImage(avatar_, mAvatarUrl);
  }
  return avatar_->picture;
}

void PlayGamesUserProfile::LoadImage(std::shared_ptr<Avatar> avatar, std::string url) {
  auto finish = [avatar, url](std::shared_ptr<host::Sprite> picture) {
    // Returns without clearing the mark, which may by now belong to the new URL's download.
    if (avatar->url != url) return;  // the identity changed meanwhile
    avatar->picture = std::move(picture);
    avatar->loading.store(false);
  };
  if (url.empty()) {
    host::Log::Info("No URL found.");
    finish(BlankPicture());
    return;
  }
  auto& loader = Loader();
  if (!loader) {
    host::Log::Info("Error downloading image: no picture loader is installed");
    finish(BlankPicture());
    return;
  }
  loader(url, [finish](std::shared_ptr<host::Sprite> picture, std::string error) {
    if (!picture) {
      host::Log::Info("Error downloading image: " + (error.empty() ? std::string("not a picture") : error));
      // The blank picture is stored like a real one, so image() does not retry a failed URL until
      // the URL changes.
      picture = BlankPicture();
    }
    finish(std::move(picture));
  });
}

bool PlayGamesUserProfile::Equals(const host::IUserProfile* other) const {
  if (other == this) return true;
  // A null profile or one without a platform id equals none but itself.
  auto theirs = other ? other->PlatformPlayerId() : std::nullopt;
  return theirs && *theirs == mPlayerId;
}

std::size_t PlayGamesUserProfile::GetHashCode() const {
  // Names the base type outright, so a Player and a plain profile with the same id hash alike, in
  // step with Equals.
  return typeid(PlayGamesUserProfile).hash_code() ^ std::hash<std::string>{}(mPlayerId);
}

std::string PlayGamesUserProfile::ToString() const { return "[Player: '" + mDisplayName + "' (id " + mPlayerId + ")]"; }

std::shared_ptr<host::Sprite> PlayGamesUserProfile::BlankPicture() {
  // Built on first use and shared by every caller, so a change to it would show everywhere.
  static auto blank = [] {
    auto sprite = host::Sprite::Create(std::make_shared<host::Texture>(1, 1, host::Color::White()));
    sprite->name = "blank";
    return sprite;
  }();
  return blank;
}

}  // namespace vornix::multiplayer::iigoogleplay
