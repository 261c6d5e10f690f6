// SPDX-License-Identifier: MIT
#pragma once
// Bots that stand in for remote players when a game is played without a room. The service
// attaches them to a game session: each bot answers the game's questions one after another after
// random delays, right at its own rate, and hands every answer to the session as a remote
// player's move. Like remote players they stop at the session's wait points and go on when the
// local player's signal to continue reaches them on the session's bot message bus.
//
// The bots stop when the game ends, when a new game is prepared and when the game's view is
// left: an abandoned game's bots never answer into the next one.
#include <string>
#include <vector>

#include "core/game/bot.h"
#include "core/game/game_session.h"
#include "core/game/score_strategy.h"
#include "core/multiplayer/messages/game_state_key.h"
#include "host/base/event.h"

namespace vornix::game {

class BotService {
 public:
  host::Ref<GameSession> game;
  std::vector<Bot> bots;
  std::shared_ptr<ScoreStrategy> calcStrategy;
  // A bot without a picture gets one of the image pack's pictures whose key starts with this
  // (none when empty); the bots of one game get different ones while there are enough.
  std::string picturesKeyPrefix;
  // The range a bot's delay before its next answer is drawn from, in seconds.
  float minAnswerDelaySeconds = 3.0f;
  float maxAnswerDelaySeconds = 9.0f;

  // Makes that many bots (table names or "bot-N") and registers them.
  void RegisterGame(GameSession* session, int randomBotsCount, bool useNormalUserName);
  // Turns the session's game into a game against these bots; the caller then starts it.
  void RegisterGame(GameSession* session, std::vector<Bot> newBots);

  void RoundStarted();
  // One frame: every armed bot's countdown goes down by the frame's time.
  void EachFrame();
  void BotBusSignal(multiplayer::GameStateKey message, int value, const std::string& senderId);
  // The bots leave the game: none answers again.
  void Stop();
  // Arms every idle bot that has moves and questions left.
  void AddNextTickTime();
  // The per-frame step with a given elapsed time.
  void Tick(host::TimeSpan elapsed);
  // One answer's outcome: right when a draw from 1 to 99 falls below the rate.
  static bool DrawsRight(int rightAnswerRatePercent);

 private:
  // Questions a bot may answer: the category's count, never past the question list.
  int QuestionsToAnswer() const;
  void Answer(Bot& bot);
  void GivePictures();

  std::vector<host::Subscription> subscriptions_;
};

}  // namespace vornix::game
