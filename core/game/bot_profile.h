// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "host/scene/social.h"

namespace vornix::game {

// What the game session sees of a bot: a remote player's profile with a state and a picture
// the bot service may change while the game runs.
class BotProfile : public host::IUserProfile {
 public:
  BotProfile(std::string username, std::string id, host::UserState state, bool isFriend,
              std::shared_ptr<host::Sprite> image);

  std::string userName() const override { return mUsername; }
  std::string id() const override { return mId; }
  bool isFriend() const override { return mIsFriend; }
  host::UserState state() const override { return mState; }
  void SetState(host::UserState state) { mState = state; }
  std::shared_ptr<host::Sprite> image() override { return mImage; }
  void SetImage(std::shared_ptr<host::Sprite> image) { mImage = std::move(image); }

 private:
  std::string mUsername;
  std::string mId;
  bool mIsFriend = false;
  host::UserState mState = host::UserState::Offline;
  std::shared_ptr<host::Sprite> mImage;
};

}  // namespace vornix::game
