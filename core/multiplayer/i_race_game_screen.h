#pragma once
// The game screen as the race manager drives it: prepare the race game from the backend's
// session, start it, hand it the other players' moves and state signals, end it early. The quiz
// game screen implements it.
#include <memory>
#include <string>
#include <vector>

#include "core/game/e_game_over_type.h"
#include "core/multiplayer/e_message_game_state.h"
#include "core/multiplayer/message_game_move.h"
#include "core/server/game_session.h"
#include "host/base/event.h"

namespace vornix::multiplayer {

class IRaceGameScreen {
 public:
  virtual ~IRaceGameScreen() = default;

  // The screen's IsMultiplayer flag.
  virtual void SetIsMultiplayer(bool isMultiplayer) = 0;
  virtual void MP_Init_forHost(std::shared_ptr<const server_responses::GameSessionWithQuestions> session,
                               int myplayer_id) = 0;
  virtual void MP_Init_forClient(std::shared_ptr<const server_responses::GameSessionWithQuestions> session,
                                 int myplayer_id) = 0;
  virtual void MP_ReadyAndStart() = 0;
  virtual void MP_RemotePlayerMove(int playerId, const std::string& senderId, const MessageGameMove& move) = 0;
  virtual void MP_OnReciveStateMessage(EMessageGameState key, int value, const std::string& senderId) = 0;
  virtual void MP_Game_OnGameOver(game::EGameOverType overType, const std::vector<std::string>& peers) = 0;
  // Raised at every game over of the screen (its OnGameOver).
  virtual host::Event<>& RaceGameOverEvent() = 0;
};

}  // namespace vornix::multiplayer
