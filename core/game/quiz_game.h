// SPDX-License-Identifier: MIT
#pragma once
// One game without any screen: rounds, a round timer driven by the owner's per-frame tick,
// hearts, and synchronous events at every step.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/content/question_pack.h"
#include "core/game/game_over_type.h"
#include "core/game/quiz_game_round.h"
#include "core/game/quiz_game_save.h"
#include "host/base/date_time.h"
#include "host/base/event.h"
#include "host/base/frame_clock.h"

namespace vornix::game {

class QuizGame {
 public:
  // The clock's deltaTime is the frame time OnUpdateTick adds; the host's frame loop clock by default.
  explicit QuizGame(std::shared_ptr<QuestionPack> questionsPack,
                    const host::FrameClock* clock = &host::FrameClock::Main());

  std::shared_ptr<TaxonomyItem> taxonomy;
  std::vector<std::shared_ptr<QuizGameRound>> rounds;
  std::string guid;
  std::shared_ptr<QuestionPack> questionsPack;
  host::DateTime startTime;
  host::DateTime endTime;
  bool IsGameStart = false;
  bool IsGameEnd = false;
  GameOverType GameOverResult = GameOverType::NONE;

  host::Event<> OnGameStart;
  host::Event<GameOverType> OnGameOver;
  host::Event<std::shared_ptr<Question>, int> OnRoundStart;
  // The answer is the one the player gave (right or wrong); none on time-out.
  host::Event<AnswerResult, std::shared_ptr<QuestionAnswer>> OnRoundOver;
  host::Event<bool, std::shared_ptr<QuestionAnswer>> OnPlayerGiveAnswer;
  host::Event<bool, int, int> OnHeartsCountChange;
  host::Event<> OnTimeout;

  // Prepares a game without starting it. Without a question list, draws at most qcount of the
  // category's questions at random.
  void GameInit(std::shared_ptr<TaxonomyItem> taxonomy,
                std::optional<std::vector<std::shared_ptr<Question>>> _questions = std::nullopt);
  // Starts the game and its first round. A game without questions is refused with an error.
  void GameStart();
  // Once per displayed frame.
  void OnUpdateTick();
  // The player's answer to the running round. Answers outside a running round are ignored.
  void PlayerGiveAnswer(std::shared_ptr<QuestionAnswer> answer);
  // Ends the game (no hearts left, or after the last question) or starts the next round.
  void NextRound();
  // Also called from outside (focus loss, disconnected peers). Not guarded: a second call
  // overwrites the end time and result and raises OnGameOver again.
  void GameOver(GameOverType result);

  std::shared_ptr<QuizGameRound> CurrentRound() const;
  std::shared_ptr<Question> CurrentQuestion() const;
  int RoundIndex() const { return roundIndex; }
  // Elapsed part of the round's time; 0 for a game without a time limit.
  float RoundProgressInTime() const;

  bool PAUSE() const { return pause_; }
  void PAUSE(bool value) { pause_ = value; }
  bool AutostartNextRound() const { return autostart_; }
  void AutostartNextRound(bool value) { autostart_ = value; }
  const std::vector<std::shared_ptr<Question>>& questions() const { return questions_; }
  void questions(std::vector<std::shared_ptr<Question>> value) { questions_ = std::move(value); }
  host::TimeSpan RoundDuration() const { return roundDuration; }
  void RoundDuration(host::TimeSpan value) { roundDuration = value; }
  int Hearts() const { return hearts_; }
  // Raises OnHeartsCountChange(new < old, old, new) before storing, so handlers still read the old value.
  void Hearts(int value);

  // The engine's save record: guid, category, the rounds (the same round objects), times,
  // hearts left and result.
  std::shared_ptr<QuizGameSave> GetGameSaveItem() const;

 private:
  void RoundStart();
  void RoundOver(AnswerResult answerResult, std::shared_ptr<QuestionAnswer> answer);
  void Timeout();
  bool RoundHasTimedOut() const;
  bool UsesHearts() const { return taxonomy && taxonomy->hearts > 0; }

  const host::FrameClock* clock_;
  bool pause_ = true;
  bool autostart_ = true;
  int roundIndex = 0;
  std::vector<std::shared_ptr<Question>> questions_;
  host::TimeSpan roundDuration;
  int hearts_ = 0;
  bool updateRan_ = false;
};

}  // namespace vornix::game
