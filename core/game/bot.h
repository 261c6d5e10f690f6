// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>

#include "core/game/bot_profile.h"
#include "host/base/date_time.h"

namespace vornix::game {

// One bot of a game against bots: who it is, how often it is right, and where it stands.
class Bot {
 public:
  std::shared_ptr<BotProfile> profile;
  // Chance of a right answer: right when a draw from 1..99 falls below it.
  std::int32_t rightAnswerRatePercent = 0;
  // Countdown to the next answer; zero while the bot is idle.
  host::TimeSpan timeToNextAnswer;
  // The delay last drawn, reported as the answer's time.
  host::TimeSpan lastTimeToAnswer;
  // The next question to answer, as a position in the game's question list.
  std::int32_t questionIndex = 0;
  // Answers left before the next wait point.
  std::int32_t possibleMoves = 0;

  // A new bot from the shared random source: a table name or "bot-N" (N in 0..11), a rate of
  // 50..69, a fresh id, playing, not a friend, no picture.
  static Bot RandomProfile(bool useNormalUserName);
};

}  // namespace vornix::game
