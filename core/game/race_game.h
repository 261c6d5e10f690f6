// SPDX-License-Identifier: MIT
#pragma once
// A game as the race manager drives it: prepared from the backend's session, started, handed the
// other players' moves and state signals, ended early. The game session is the one there is.
#include <memory>
#include <string>
#include <vector>

#include "core/game/game_over_type.h"
#include "core/multiplayer/messages/game_state_key.h"
#include "core/multiplayer/messages/message_game_move.h"
#include "core/net/game_session.h"
#include "host/base/event.h"

namespace vornix::game {

class RaceGame {
 public:
  virtual ~RaceGame() = default;

  virtual void SetIsMultiplayer(bool isMultiplayer) = 0;
  virtual void InitRaceAsHost(std::shared_ptr<const server_responses::GameSessionWithQuestions> session,
                              int myPlayerNumber) = 0;
  virtual void InitRaceAsClient(std::shared_ptr<const server_responses::GameSessionWithQuestions> session,
                                int myPlayerNumber) = 0;
  virtual void ReadyAndStart() = 0;
  virtual void RemotePlayerMove(int playerNumber, const std::string& senderId,
                                const multiplayer::MessageGameMove& move) = 0;
  virtual void ReceiveStateSignal(multiplayer::GameStateKey key, int value, const std::string& senderId) = 0;
  virtual void EndRace(GameOverType overType, const std::vector<std::string>& peers) = 0;
  // Raised at every game over.
  virtual host::Event<>& GameOverEvent() = 0;
};

}  // namespace vornix::game
