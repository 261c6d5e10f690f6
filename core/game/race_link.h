// SPDX-License-Identifier: MIT
#pragma once
// What a game session asks of the race it plays in: who hosts, who the racers are, and where the
// local player's moves and signals go. The race manager is the one there is.
#include <memory>
#include <string>

#include "core/multiplayer/messages/game_state_key.h"
#include "host/base/date_time.h"
#include "host/scene/social.h"

namespace vornix::game {

class RaceLink {
 public:
  virtual ~RaceLink() = default;
  virtual bool IamHost() const = 0;
  // The racer whose player has this display name; null when none has.
  virtual std::shared_ptr<host::IUserProfile> GetParticipantProfile(const std::string& username) = 0;
  // The player id of the local racer, and of a room participant; empty when there is none.
  virtual std::string MyPlayerId() = 0;
  virtual std::string PlayerIdOf(const std::string& participantId) = 0;
  virtual void ReportState(int player_id, multiplayer::GameStateKey message, int value) = 0;
  virtual void ReportMove(int player_id, int question_id, bool isCorrectAnswer, int answerId, int score,
                          host::TimeSpan setAnswerTime) = 0;
  // A room of two for a quick game; and leaving whatever room there is.
  virtual void CreateQuickGame() = 0;
  virtual void CleanUp() = 0;
};

}  // namespace vornix::game
