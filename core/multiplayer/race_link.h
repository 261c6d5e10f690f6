#pragma once
// What the game screen reports to during a race; the race manager is also the room's listener.
#include <memory>
#include <string>

#include "core/multiplayer/messages/game_state_key.h"
#include "core/multiplayer/room_listener.h"
#include "host/base/date_time.h"
#include "host/scene/social.h"

namespace vornix::multiplayer {

class RaceLink : public iigoogleplay::RoomListener {
 public:
  virtual bool IamHost() const = 0;
  virtual std::shared_ptr<host::IUserProfile> GetMyParticipantProfile() = 0;
  // The racer whose player has this display name; null when none has.
  virtual std::shared_ptr<host::IUserProfile> GetParticipantProfile(const std::string& username) = 0;
  virtual void ReportState(int player_id, GameStateKey message, int value) = 0;
  virtual void ReportMove(int player_id, int question_id, bool isCorrectAnswer, int answerId, int score,
                                       host::TimeSpan setAnswerTime) = 0;
};

}  // namespace vornix::multiplayer
