// SPDX-License-Identifier: MIT
#include "core/game/bot_profile.h"

namespace vornix::game {

// Keeps a bot's identity, state and picture for the session, moving the by-value strings and the
// shared pointer into place.
BotProfile::BotProfile(std::string username, std::string id, host::UserState state, bool isFriend,
                         std::shared_ptr<host::Sprite> image)
    : mUsername(std::move(username)), mId(std::move(id)), mIsFriend(isFriend), mState(state),
      mImage(std::move(image)) {}

}  // namespace vornix::game
