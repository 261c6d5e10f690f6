#pragma once
// The game screen as the race manager drives it: prepare the race game from the backend's
// session, start it, hand it the other players' moves and state signals, end it early. The quiz
// game screen implements it.
#include <memory>
#include <string>
#include <vector>

#include "core/game/game_over_type.h"
#include "core/multiplayer/messages/game_state_key.h"
#include "core/multiplayer/messages/message_game_move.h"
#include "core/net/game_session.h"
#include "host/base/event.h"

namespace vornix::multiplayer {

class RaceGameScreen {
 public:
  virtual ~RaceGameScreen() = default;

  // The screen's IsMultiplayer flag.
  virtual void SetIsMultiplayer(bool isMultiplayer) = 0;
  virtual void InitRaceAsHost(std::shared_ptr<const server_responses::GameSessionWithQuestions> session,
                               int myplayer_id) = 0;
  virtual void InitRaceAsClient(std::shared_ptr<const server_responses::GameSessionWithQuestions> session,
                                 int myplayer_id) = 0;
  virtual void ReadyAndStart() = 0;
  virtual void RemotePlayerMove(int playerId, const std::string& senderId, const MessageGameMove& move) = 0;
  virtual void ReceiveStateSignal(GameStateKey key, int value, const std::string& senderId) = 0;
  virtual void EndRace(game::GameOverType overType, const std::vector<std::string>& peers) = 0;
  // Raised at every game over of the screen (its OnGameOver).
  virtual host::Event<>& RaceGameOverEvent() = 0;
};

}  // namespace vornix::multiplayer
