#pragma once
// Bots that stand in for remote players when a game is played without a room. The service
// attaches them to the quiz game screen: each bot answers the game's questions one after
// another after random delays, right at its own rate, and hands every answer to the screen as a
// remote player's move. Like remote players they stop at the screen's wait points and go on when
// the local player's signal to continue reaches them on the screen's bot message bus.
//
// The bots stop when the game ends, when a new game is prepared on the screen and when the
// screen is left: an abandoned game's bots never answer into the next one.
#include <string>
#include <vector>

#include "core/game/i_calc_score_strategy.h"
#include "core/game/q_quiz_bot_param.h"
#include "core/multiplayer/e_message_game_state.h"
#include "core/quiz/qs_screen_quiz_game_v1.h"
#include "host/base/event.h"

namespace vornix::game {

class QBotService {
 public:
  host::Ref<quiz::QS_Screen_QuizGame_v1> game;
  std::vector<QQuizBot_param> bots;
  std::shared_ptr<ICalcScoreStrategy> calcStrategy;
  // A bot without a picture gets one of the image pack's pictures whose key starts with this
  // (none when empty); the bots of one game get different ones while there are enough.
  std::string picturesKeyPrefix;
  // The range a bot's delay before its next answer is drawn from, in seconds.
  float minAnswerDelaySeconds = 3.0f;
  float maxAnswerDelaySeconds = 9.0f;

  // Makes that many bots (table names or "bot-N") and registers them.
  void RegisterGame(quiz::QS_Screen_QuizGame_v1* screen, int randomBotsCount, bool useNormalUserName);
  // Turns the screen's game into a game against these bots; the caller then starts it.
  void RegisterGame(quiz::QS_Screen_QuizGame_v1* screen, std::vector<QQuizBot_param> newBots);

  void Game_OnRoundStart();
  // One frame: every armed bot's countdown goes down by the frame's time.
  void Game_OnUpdate();
  void Game_OnForBot_remoteMessage(multiplayer::EMessageGameState message, int value, const std::string& senderId);
  // The bots leave the screen: none answers again.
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
  void Answer(QQuizBot_param& bot);
  void GivePictures();

  std::vector<host::Subscription> subscriptions_;
};

}  // namespace vornix::game
