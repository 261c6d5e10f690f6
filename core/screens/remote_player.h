#pragma once
// One other player of a race or a bot game, as the game screen sees it.
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/multiplayer/messages/message_game_move.h"
#include "host/scene/social.h"

namespace vornix::screens {

class RemotePlayer {
 public:
  RemotePlayer(int id, std::string participantId, std::shared_ptr<host::IUserProfile> profile)
      : Id(id), ParticipantId(std::move(participantId)), profile(std::move(profile)) {}

  int Id = 0;  // the player's number in the game
  std::string ParticipantId;
  std::shared_ptr<host::IUserProfile> profile;
  std::vector<multiplayer::MessageGameMove> moves;  // one per answered question, in order
  bool waiting = false;

  int ScoreSum() const {
    return std::accumulate(moves.begin(), moves.end(), 0, [](int sum, const auto& m) { return sum + m.score; });
  }
};

}  // namespace vornix::screens
