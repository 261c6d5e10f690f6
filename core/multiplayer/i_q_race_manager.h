#pragma once
// What the game screen reports to during a race; the race manager is also the room's listener.
#include <memory>
#include <string>

#include "core/multiplayer/e_message_game_state.h"
#include "core/multiplayer/i_q_real_time_multiplayer_listener.h"
#include "host/base/date_time.h"
#include "host/scene/social.h"

namespace vornix::multiplayer {

class IQRaceManager : public iigoogleplay::IQRealTimeMultiplayerListener {
 public:
  virtual bool IamHost() const = 0;
  virtual std::shared_ptr<host::IUserProfile> GetMyParticipianProfile() = 0;
  // The racer whose player has this display name; null when none has.
  virtual std::shared_ptr<host::IUserProfile> GetParticipantProfile(const std::string& username) = 0;
  virtual void Report_State(int player_id, EMessageGameState message, int value) = 0;
  virtual void Report_PlayerGiveAnswer(int player_id, int question_id, bool isCorrectAnswer, int answerId, int score,
                                       host::TimeSpan setAnswerTime) = 0;
};

}  // namespace vornix::multiplayer
