// SPDX-License-Identifier: MIT
#pragma once
// One other player of a race or a bot game, as the game session sees it.
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/multiplayer/messages/message_game_move.h"
#include "host/scene/social.h"

namespace vornix::game {

class RemotePlayer {
 public:
  RemotePlayer(int number, std::string participantId, std::shared_ptr<host::IUserProfile> profile)
      : number(number), participantId(std::move(participantId)), profile(std::move(profile)) {}

  int number = 0;  // the player's number in the game: its place in the room's order
  std::string participantId;
  std::shared_ptr<host::IUserProfile> profile;
  std::vector<multiplayer::MessageGameMove> moves;  // one per answered question, in order
  // It reported waiting at the current wait point.
  bool waiting = false;

  int ScoreSum() const {
    return std::accumulate(moves.begin(), moves.end(), 0, [](int sum, const auto& m) { return sum + m.score; });
  }
};

}  // namespace vornix::game
