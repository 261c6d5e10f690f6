// SPDX-License-Identifier: MIT
#include "core/game/quiz_game.h"

#include "core/content/tools.h"
#include "host/base/guid.h"
#include "host/base/log.h"

namespace vornix::game {

const char* ToString(GameOverType type) {
  switch (type) {
    case GameOverType::NONE: return "NONE";
    case GameOverType::COMPLETE: return "COMPLETE";
    case GameOverType::FAIL: return "FAIL";
    case GameOverType::DISCONNECTED: return "DISCONNECTED";
  }
  // Reached by a value that none of the cases names, such as an integer cast to the enum.
  return "?";
}

QuizGame::QuizGame(std::shared_ptr<QuestionPack> questionsPack, const host::FrameClock* clock)
    : guid(host::Guid::NewGuid().ToString()), questionsPack(std::move(questionsPack)), clock_(clock) {}

void QuizGame::GameInit(std::shared_ptr<TaxonomyItem> taxonomyItem,
                        std::optional<std::vector<std::shared_ptr<Question>>> _questions) {
  taxonomy = std::move(taxonomyItem);
  // One before the first round: RoundStart increments before it reads, so the first round gets
  // index 0.
  roundIndex = -1;
  hearts_ = taxonomy ? taxonomy->hearts : 0;
  if (_questions) {
    // A supplied list is used whole, in its own order, and is not cut to qcount. An empty list
    // also counts as supplied: nothing is drawn in its place, and GameStart then refuses the game.
    questions_ = std::move(*_questions);
  } else if (questionsPack && taxonomy) {
    questions_ = Tools::TakeRandomRange(questionsPack->QuestionsByTax(*taxonomy), taxonomy->qcount);
  } else {
    questions_.clear();
  }
  rounds.clear();
  rounds.reserve(questions_.size());
  // One round per question, created up front: CurrentRound and CurrentQuestion use the same index
  // into two lists, so these must stay equally long.
  for (std::size_t i = 0; i < questions_.size(); i++) rounds.push_back(std::make_shared<QuizGameRound>());
}

void QuizGame::GameStart() {
  if (!taxonomy || questions_.empty()) {
    host::Log::Error("QuizGame > GameStart: the game has no questions and is not started");
    return;
  }
  // Only a warning, but the round timer advances nowhere else than in OnUpdateTick, so without it
  // no round would time out.
  if (!updateRan_)
    host::Log::Warning("QuizGame > GameStart: OnUpdateTick() has not been called yet; it must be called every frame");
  startTime = host::DateTime::Now();
  OnGameStart();
  RoundStart();
  // Set last, so handlers of OnGameStart and of the first OnRoundStart still read false.
  IsGameStart = true;
}

void QuizGame::RoundStart() {
  pause_ = false;
  roundIndex += 1;
  roundDuration = host::TimeSpan::Zero();
  if (auto round = CurrentRound()) round->Start();
  OnRoundStart(CurrentQuestion(), roundIndex);
}

void QuizGame::OnUpdateTick() {
  if (!pause_ && CurrentRound()) {
    roundDuration += host::TimeSpan::FromSeconds(clock_->deltaTime);
    // The limit itself is still in time: with a limit of 10, a duration of exactly 10.0 s goes on
    // and 10.02 s times out. A limit of 0 or less means the round never times out.
    if (RoundHasTimedOut()) Timeout();
  }
  updateRan_ = true;
}

bool QuizGame::RoundHasTimedOut() const {
  if (!taxonomy || taxonomy->time <= 0) return false;
  return roundDuration.TotalSeconds() > taxonomy->time;
}

void QuizGame::Timeout() {
  // The heart goes before RoundOver, because with autostart on RoundOver calls NextRound, which
  // decides from the hearts left whether the game fails. OnTimeout comes after that, when the next
  // round may already be running.
  if (UsesHearts() && Hearts() > 0) Hearts(Hearts() - 1);
  RoundOver(AnswerResult::TIMEOUT, nullptr);
  OnTimeout();
}

void QuizGame::PlayerGiveAnswer(std::shared_ptr<QuestionAnswer> answer) {
  auto round = CurrentRound();
  // A round's endTime is set once it is over, so a second answer to the same round is dropped
  // here, also while the game waits for NextRound with autostart off.
  if (!answer || !round || IsGameEnd || round->endTime) {
    host::Log::Warning("QuizGame > PlayerGiveAnswer: no round is waiting for an answer; ignored");
    return;
  }
  if (UsesHearts() && !answer->isRightAnswer) Hearts(Hearts() - 1);
  OnPlayerGiveAnswer(answer->isRightAnswer, answer);
  RoundOver(answer->isRightAnswer ? AnswerResult::CORRECT_ANSWER : AnswerResult::INCORRECT, answer);
}

void QuizGame::RoundOver(AnswerResult answerResult, std::shared_ptr<QuestionAnswer> answer) {
  pause_ = true;
  // The round must take its duration before the timer is cleared below. Its record is complete
  // when OnRoundOver is raised.
  if (auto round = CurrentRound()) round->End(roundDuration, answerResult, CurrentQuestion(), answer);
  roundDuration = host::TimeSpan::Zero();
  OnRoundOver(answerResult, answer);
  // The next round, or the game over, happens inside this call. With autostart off the game stays
  // paused until the owner calls NextRound.
  if (autostart_) NextRound();
}

void QuizGame::NextRound() {
  // Hearts are checked before the question count, so losing the last heart on the last question is
  // a FAIL, not COMPLETE. With 5 questions, index 4 is the last: 4 + 1 < 5 is false and the game
  // completes.
  if (UsesHearts() && Hearts() <= 0) {
    GameOver(GameOverType::FAIL);
  } else if (roundIndex + 1 < static_cast<int>(questions_.size())) {
    RoundStart();
  } else {
    GameOver(GameOverType::COMPLETE);
  }
}

void QuizGame::GameOver(GameOverType result) {
  pause_ = true;
  endTime = host::DateTime::Now();
  IsGameEnd = true;
  GameOverResult = result;
  // Raised after the end time, flag and result are stored, so handlers can read them or take a
  // save record.
  OnGameOver(result);
}

std::shared_ptr<QuizGameRound> QuizGame::CurrentRound() const {
  // Null before the first round starts (index -1) and when there are no rounds; callers must
  // check.
  if (roundIndex < 0 || roundIndex >= static_cast<int>(rounds.size())) return nullptr;
  return rounds[static_cast<std::size_t>(roundIndex)];
}

std::shared_ptr<Question> QuizGame::CurrentQuestion() const {
  if (roundIndex < 0 || roundIndex >= static_cast<int>(questions_.size())) return nullptr;
  return questions_[static_cast<std::size_t>(roundIndex)];
}

float QuizGame::RoundProgressInTime() const {
  if (!taxonomy || taxonomy->time <= 0) return 0.f;
  // 15 s of a 60 s limit gives 0.25. The value is not clamped to 1.
  return static_cast<float>(roundDuration.TotalSeconds() / taxonomy->time);
}

void QuizGame::Hearts(int value) {
  int old = hearts_;
  OnHeartsCountChange(value < old, old, value);
  hearts_ = value;
}

std::shared_ptr<QuizGameSave> QuizGame::GetGameSaveItem() const {
  return std::make_shared<QuizGameSave>(guid, taxonomy, rounds, startTime, endTime, hearts_, GameOverResult);
}

void QuizGameRound::Start() {
  startTime = host::DateTime::Now();
  duration = host::TimeSpan::Zero();
}

void QuizGameRound::End(host::TimeSpan d, AnswerResult result, std::shared_ptr<Question> q,
                        std::shared_ptr<QuestionAnswer> a) {
  endTime = host::DateTime::Now();
  duration = d;
  answerResult = result;
  question = std::move(q);
  questionAnswer = std::move(a);
}

}  // namespace vornix::game
