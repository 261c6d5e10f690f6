// SPDX-License-Identifier: MIT
#include "core/game/bot_service.h"

#include <algorithm>

#include "core/content/image_pack.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"
#include "host/base/random.h"
#include "host/scene/time.h"

namespace vornix::game {

using multiplayer::GameStateKey;

// Runs the bots of one game session from registration to Stop. Registering attaches them as remote
// players and subscribes to the session's events. A round's start arms idle bots with random
// delays, each frame counts these down, and a bot whose time is up picks an answer and hands the
// session a move. A bot out of moves reports that it waits, and the session's signal to continue
// gives it new ones. Register after the session's InitGame, which clears the bot flag and stops
// registered bots, and before StartGame.
void BotService::RegisterGame(GameSession* session, int randomBotsCount, bool useNormalUserName) {
  std::vector<Bot> made;
  for (int i = 0; i < randomBotsCount; i++) made.push_back(Bot::RandomProfile(useNormalUserName));
  RegisterGame(session, std::move(made));
}

void BotService::RegisterGame(GameSession* session, std::vector<Bot> newBots) {
  // The code below uses each bot's profile unchecked, so a bot without one is dropped here.
  std::erase_if(newBots, [](const Bot& b) { return !b.profile; });
  if (newBots.empty()) {
    host::Log::Error("Require bots count grater 1");
    return;
  }
  if (!session) {
    host::Log::Error("BotService > RegisterGame: no game session");
    return;
  }
  // Bots of an earlier game never play on.
  Stop();
  game = session;
  session->isPlayWithBots = true;
  bots = std::move(newBots);
  GivePictures();
  std::vector<std::shared_ptr<host::IUserProfile>> profiles;
  for (auto& bot : bots) profiles.push_back(bot.profile);
  session->AssignRemotePlayers(profiles, true);
  for (auto& bot : bots) bot.possibleMoves = session->roundsBetweenWaits;

  subscriptions_.push_back(session->OnUpdate.Listen([this] { EachFrame(); }));
  subscriptions_.push_back(session->AfterGameOver.Listen([this] { Stop(); }));
  subscriptions_.push_back(session->OnRoundStart.Listen([this](const std::shared_ptr<Question>&, int) { RoundStarted(); }));
  subscriptions_.push_back(session->OnBotBus.Listen(
      [this](GameStateKey message, int value, const std::string& senderId) {
        BotBusSignal(message, value, senderId);
      }));
  // A new game, or its view left (the back key): this game is over for the bots.
  subscriptions_.push_back(session->OnInitGame.Listen([this](const std::shared_ptr<QuizGame>&) { Stop(); }));
  subscriptions_.push_back(session->OnLeft.Listen([this] { Stop(); }));
  calcStrategy = DependencyService::GetInstance<ScoreStrategy>();
  if (!calcStrategy) host::Log::Error("BotService > DependencyService > ICalcScoreStrategy not Found!");
}

void BotService::GivePictures() {
  if (picturesKeyPrefix.empty()) return;
  auto pack = DependencyService::GetInstance<ImagePack>();
  if (!pack) return;
  std::vector<std::string> keys;
  for (auto& item : pack->items)
    if (item && item->key.starts_with(picturesKeyPrefix)) keys.push_back(item->key);
  for (auto& bot : bots) {
    if (keys.empty()) return;
    if (bot.profile->image()) continue;
    auto at = static_cast<std::size_t>(host::Random::Range(0, static_cast<int>(keys.size())));
    bot.profile->SetImage(pack->GetByUrl(keys[at]));
    // A used key is taken out so that no later bot draws it. With two keys and three bots lacking
    // a picture, the last one stays without.
    keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

int BotService::QuestionsToAnswer() const {
  auto* session = game.get();
  if (!session || !session->category) return 0;
  // With a count of 10 and 8 questions, the bots stop after 8.
  return std::min(session->category->qcount, static_cast<int>(session->questions.size()));
}

void BotService::RoundStarted() { AddNextTickTime(); }

void BotService::AddNextTickTime() {
  int questions = QuestionsToAnswer();
  for (auto& bot : bots) {
    if (bot.timeToNextAnswer != host::TimeSpan::Zero() || bot.possibleMoves <= 0 || bot.questionIndex >= questions)
      continue;
    float seconds = host::Random::Range(minAnswerDelaySeconds, maxAnswerDelaySeconds);
    bot.timeToNextAnswer = host::TimeSpan::FromSeconds(seconds);
    // Kept whole, since timeToNextAnswer is counted down and no longer holds the full delay when
    // the answer is reported.
    bot.lastTimeToAnswer = bot.timeToNextAnswer;
  }
}

void BotService::EachFrame() { Tick(host::TimeSpan::FromSeconds(host::Time::DeltaTime())); }

void BotService::Tick(host::TimeSpan elapsed) {
  auto* session = game.get();
  // An ended game takes no more answers, whatever was armed.
  if (!session || !session->game || session->IsGameEnd()) return;
  // Answers may arm the others again, but the list itself stays as it is during the pass.
  for (std::size_t i = 0; i < bots.size(); i++) {
    auto& bot = bots[i];
    // Armed is any time left (as AddNextTickTime sees it); a delay under a second must not leave
    // a bot armed for ever.
    if (bot.timeToNextAnswer.Ticks() <= 0) continue;
    bot.timeToNextAnswer -= elapsed;
    if (bot.timeToNextAnswer.Seconds() > 0) continue;
    Answer(bot);
    // The answer may have ended the bots' part (a game over raised inside the move).
    if (bots.empty() || !game) return;
  }
}

// With a rate of 60 the draws 1 to 59 are right, 59 of 99. A rate of 1 or less is never right, and
// 100 always is.
bool BotService::DrawsRight(int rightAnswerRatePercent) { return host::Random::Range(1, 100) < rightAnswerRatePercent; }

void BotService::Answer(Bot& bot) {
  auto* session = game.get();
  // Zero marks the bot as idle, so that AddNextTickTime at the end can arm it for its next
  // question.
  bot.timeToNextAnswer = host::TimeSpan::Zero();
  if (bot.questionIndex >= QuestionsToAnswer()) return;
  auto question = session->questions[static_cast<std::size_t>(bot.questionIndex)];

  bool right = DrawsRight(bot.rightAnswerRatePercent);
  std::vector<std::shared_ptr<QuestionAnswer>> choices;
  if (question)
    for (auto& a : question->answers)
      if (a && a->isRightAnswer == right) choices.push_back(a);
  if (question && choices.empty()) {
    // A question without answers of that kind: the bot answers what there is.
    host::Log::Warning("BotService > question " + std::to_string(question->id) + " has no " +
                       (right ? "right" : "wrong") + " answer");
    right = !right;
    for (auto& a : question->answers)
      if (a && a->isRightAnswer == right) choices.push_back(a);
  }
  std::shared_ptr<QuestionAnswer> answer;
  if (!choices.empty()) answer = choices[static_cast<std::size_t>(host::Random::Range(0, static_cast<int>(choices.size())))];
  // Without any answer to give, the move counts as wrong and carries the answer id -1.
  if (!answer) right = false;

  multiplayer::MessageGameMove move;
  move.question_id = question ? question->id : -1;
  move.isCorrectAnswer = right;
  move.answerId = answer ? answer->id : -1;
  move.setAnswerTime = bot.lastTimeToAnswer;
  if (calcStrategy) {
    // A round made up only to be scored; the game's own rounds are not touched.
    QuizGameRound round;
    round.question = question;
    round.questionAnswer = answer;
    round.duration = bot.lastTimeToAnswer;
    round.answerResult = right ? AnswerResult::CORRECT_ANSWER : AnswerResult::INCORRECT;
    move.score = calcStrategy->ScoreOf(round);
  }
  std::string id = bot.profile->id();
  // Counted before the session hears of the move: the calls below can refill the moves or stop the
  // bots, and counting afterwards would spoil the refill or touch a bot that is gone.
  bot.questionIndex++;
  bot.possibleMoves--;
  session->RemotePlayerMove(id, move);
  if (bots.empty() || !game) return;
  // If the local player already waits and this is the last report missing, the session signals the
  // bots within this call. The moves are then refilled, and AddNextTickTime arms the bots at once.
  if (bot.possibleMoves <= 0) session->ReceiveStateSignal(GameStateKey::ReportSetAnswersAndWait, 0, id);
  if (bots.empty() || !game) return;
  AddNextTickTime();
}

// Only refills the moves. Idle bots are armed by the next round's start, or by the answer that set
// off the signal.
void BotService::BotBusSignal(GameStateKey message, int, const std::string&) {
  if (message != GameStateKey::ContinueGameAfterWait) return;
  auto* session = game.get();
  if (!session) return;
  for (auto& bot : bots) bot.possibleMoves = session->roundsBetweenWaits;
}

void BotService::Stop() {
  subscriptions_.clear();
  bots.clear();
}

}  // namespace vornix::game
