// SPDX-License-Identifier: MIT
#include "app/devtools/race_hooks.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/scene/names.h"
#include "core/multiplayer/race_manager.h"
#include "core/screens/answer_button.h"
#include "core/ui/screen_navigator.h"
#include "host/base/log.h"
#include "host/scene/engine.h"
#include "host/scene/input.h"
#include "host/scene/pictures.h"
#include "host/scene/scene.h"

namespace brainory {

using vornix::game::AnswerResult;
using vornix::multiplayer::MessageGameMove;

namespace {

// Reports a race as text lines and plays one from a script. RaceStatus is driven by events: it
// subscribes in Awake to the race manager and the game session and turns what they raise into
// lines through Say(). RaceAutoplay polls instead: Update waits for the main page, clicks the race
// button once, and from then on lets AnswerNow match the current round with the script entry of
// the same index. Both act through scene references that can become empty, so those are tested
// again when they are used.
void Say(const std::string& line) { std::cout << "race " << line << std::endl; }

// Local and remote moves share this format, so the lines two players print for the same move can
// be compared as text.
std::string MoveFields(const MessageGameMove& m) {
  return "q=" + std::to_string(m.question_id) + " right=" + std::to_string(m.isCorrectAnswer ? 1 : 0) +
         " answer=" + std::to_string(m.answerId) + " score=" + std::to_string(m.score) +
         " ticks=" + std::to_string(m.setAnswerTime.Ticks());
}

template <class T>
std::string Joined(const std::vector<T>& items) {
  std::ostringstream out;
  // The comma goes before an item, except the first: 3 and 7 give "3,7", and an empty list gives
  // an empty field.
  for (std::size_t i = 0; i < items.size(); i++) out << (i ? "," : "") << items[i];
  return out.str();
}

}  // namespace

// One bad item rejects the whole script, so a race is not started with answers shifted to the
// wrong rounds.
std::optional<std::vector<ScriptedAnswer>> ParseAnswerScript(const std::string& script) {
  std::vector<ScriptedAnswer> answers;
  std::stringstream in(script);
  std::string item;
  // Nothing is read after a final comma, so "T," gives one answer, while "T,,T" yields an empty
  // item and is rejected.
  while (std::getline(in, item, ',')) {
    if (item.empty()) return std::nullopt;
    ScriptedAnswer a;
    if (item == "T") {
      answers.push_back(a);
      continue;
    }
    if (item[0] != 'R' && item[0] != 'W') return std::nullopt;
    a.kind = item[0] == 'R' ? ScriptedAnswer::Kind::Right : ScriptedAnswer::Kind::Wrong;
    // Parsing must end exactly at the end of the item: "R2550" gives 2550, "R25x" stops at the x
    // and fails, and "R" alone has no number. A minus sign is accepted by from_chars, hence the
    // separate test for negative values.
    auto [end, error] = std::from_chars(item.data() + 1, item.data() + item.size(), a.afterMillis);
    if (error != std::errc() || end != item.data() + item.size() || a.afterMillis < 0) return std::nullopt;
    answers.push_back(a);
  }
  if (answers.empty()) return std::nullopt;
  return answers;
}

void RaceStatus::Awake() {
  Component::Awake();
  using vornix::multiplayer::RaceManager;
  // These four events belong to the RaceManager class and not to a session, so they are subscribed
  // before the session check and are reported even without one.
  Subscribe(RaceManager::OnPeersJoined, [](const std::vector<std::string>& peers) { Say("peers " + Joined(peers)); });
  Subscribe(RaceManager::OnRoomReady, [](bool success) { Say(std::string("room ") + (success ? "connected" : "failed")); });
  Subscribe(RaceManager::OnRaceSetupFailed, [] { Say("failed"); });
  Subscribe(RaceManager::OnPeersLeft, [](const std::vector<std::string>& peers) { Say("left " + Joined(peers)); });
  auto* screen = game.get();
  if (!screen) return;
  Subscribe(screen->OnRaceAssigned, [this](int me, const std::string&, const std::vector<std::string>& names) {
    bool host = game && game->race && game->race->IamHost();
    Say("assigned player=" + std::to_string(me) + " host=" + (host ? "1" : "0") + " participants=" + Joined(names));
  });
  Subscribe(screen->OnGameStart, [this] {
    // The session raises its events for single-player games too; this test keeps those out of the
    // race output.
    if (!game || !game->isMultiplayer) return;
    std::vector<int> ids;
    // A missing question is printed as -1 to keep the later ids in their positions.
    for (auto& q : game->questions) ids.push_back(q ? q->id : -1);
    Say("start questions=" + Joined(ids));
  });
  Subscribe(screen->OnRoundStart, [this](const std::shared_ptr<vornix::Question>&, int) {
    if (!game || !game->isMultiplayer || !game->game) return;
    auto q = game->game->CurrentQuestion();
    // The round index starts at 0, so index 0 of 5 questions prints "question 1/5".
    Say("question " + std::to_string(game->roundIndex() + 1) + "/" + std::to_string(game->questions.size()) +
        " id=" + std::to_string(q ? q->id : -1));
  });
  Subscribe(screen->OnRoundOver, [this](AnswerResult result) { LocalRoundOver(result); });
  Subscribe(screen->OnRemotePlayerMove, [](int player, const std::string& sender, const MessageGameMove& move) {
    Say("remote player=" + std::to_string(player) + " sender=" + sender + " " + MoveFields(move));
  });
  Subscribe(screen->OnWaitForOthers, [this] {
    if (game) Say("wait after=" + std::to_string(game->roundIndex() + 1));
  });
  Subscribe(screen->OnWaitOver, [this] {
    if (game) Say("go after=" + std::to_string(game->roundIndex() + 1));
  });
  Subscribe(screen->OnGameOver, [this] { GameOver(); });
}

void RaceStatus::LocalRoundOver(AnswerResult result) {
  auto* s = game.get();
  if (!s || !s->isMultiplayer || !s->game) return;
  auto round = s->game->CurrentRound();
  auto question = s->game->CurrentQuestion();
  // A round without a recorded answer is reported like a time-out; the test also protects the
  // reads of questionAnswer below.
  if (!round || result == AnswerResult::TIMEOUT || !round->questionAnswer) {
    Say("timeout q=" + std::to_string(question ? question->id : -1));
    return;
  }
  // The fields are filled by position: question id, correctness, answer id, score, duration.
  // Without a score strategy the score is printed as 0.
  MessageGameMove move{question ? question->id : -1, round->questionAnswer->isRightAnswer, round->questionAnswer->id,
                       s->scoreStrategy ? s->scoreStrategy->ScoreOf(*round) : 0, round->duration};
  Say("move player=" + std::to_string(s->myPlayerNumber) + " " + MoveFields(move));
}

void RaceStatus::GameOver() {
  auto* s = game.get();
  if (!s || !s->isMultiplayer || !s->game) return;
  // The order of the game-over frame: by score, equal scores in number order.
  auto players = s->Players();
  // With players 1, 2 and 3 at 30, 50 and 30 points the line ends in "ranking=2:50,1:30,3:30"; an
  // unstable sort could swap players 1 and 3.
  std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) { return a->ScoreSum() > b->ScoreSum(); });
  std::vector<std::string> ranking;
  for (auto& p : players) ranking.push_back(std::to_string(p->number) + ":" + std::to_string(p->ScoreSum()));
  Say(std::string("over ") + vornix::game::ToString(s->game->GameOverResult) + " ranking=" + Joined(ranking));
  // The save runs in the same event, after this handler.
  StartRoutine(SavedNextFrame());
}

host::Routine RaceStatus::SavedNextFrame() {
  co_await host::NextFrame();
  // Read after the wait, because the save has not happened yet when the routine starts and the
  // manager may be gone by the time it resumes.
  auto data = manager ? manager->userData() : nullptr;
  // No manager, no user data and no saved game all print games=0; the empty test is also what
  // makes back() valid below.
  if (!data || data->games.empty()) {
    Say("saved games=0");
    co_return;
  }
  Say("saved games=" + std::to_string(data->games.size()) + " last=" + vornix::game::ToString(data->games.back()->Result));
}

void RaceAutoplay::Awake() {
  Component::Awake();
  auto* screen = game.get();
  if (!screen) return;
  Subscribe(screen->OnWaitForOthers, [this] {
    if (!midShot_ && !screenshotPrefix.empty()) {
      // Set before the routine starts, so later wait points do not take the picture again.
      midShot_ = true;
      StartRoutine(Shot(screenshotPrefix + "-mid.png", 0.3));
    }
  });
  Subscribe(screen->AfterGameOver, [this] {
    if (!game || !game->isMultiplayer) return;
    if (!screenshotPrefix.empty()) StartRoutine(Shot(screenshotPrefix + "-end.png", 1));
    // The end picture is taken a second after this event, so a shorter quit delay can end the
    // program before it is written.
    if (quitAfterSeconds >= 0) Invoke([] { host::Application::Quit(); }, quitAfterSeconds);
  });
}

void RaceAutoplay::Update() {
  Component::Update();
  auto* m = manager.get();
  auto* screen = game.get();
  if (!m || !screen || !m->LoadingDone()) return;
  if (!searched_) {
    // Without a script the race button is left alone, and the component stays idle.
    if (answers.empty()) return;
    auto* main = m->mainPage.get();
    // Tried again on each update until the page is active and has finished its transition.
    if (!main || !main->Active() || main->InTransition()) return;
    auto* race = Owner()->GetScene()->Find(names::kRaceButton);
    auto* button = race ? race->GetComponent<host::Button>() : nullptr;
    if (!button) return;
    // Set before the click, so whatever the click triggers cannot lead to a second search.
    // Answering starts with a later update.
    searched_ = true;
    Say("search");
    button->Click();
    return;
  }
  AnswerNow();
}

void RaceAutoplay::AnswerNow() {
  auto* screen = game.get();
  auto* input = view ? view->answerInput.get() : nullptr;
  if (!screen || !screen->isMultiplayer || !screen->game || screen->IsGameEnd() || !input || input->PAUSE()) return;
  int index = screen->roundIndex();
  // The game's guid is part of the key, so round 0 of a second game is not mistaken for the
  // already answered round 0 of the first.
  std::string round = screen->game->guid + "/" + std::to_string(index);
  // Rounds beyond the script get no click: with three answers, index 3 is left to run out.
  if (round == answered_ || index < 0 || index >= static_cast<int>(answers.size())) return;
  const ScriptedAnswer& a = answers[static_cast<std::size_t>(index)];
  if (a.kind == ScriptedAnswer::Kind::TimeOut) return;
  // For "W1921" this returns until the round has run 1921 ms; the click then comes in the first
  // update at or after that moment.
  if (screen->RoundDuration().Ticks() < host::TimeSpan::FromMilliseconds(a.afterMillis).Ticks()) return;
  bool right = a.kind == ScriptedAnswer::Kind::Right;
  for (auto& ref : input->textButtons) {
    host::Button* b = ref.get();
    auto answer = b ? vornix::screens::AnswerButtons::AnswerOf(b) : nullptr;
    // A wrong answer takes the first wrong button in list order that is active; hidden buttons are
    // passed over.
    if (answer && answer->isRightAnswer == right && b->Owner()->ActiveInHierarchy()) {
      // Noted before the click, which may run handlers at once. If no button fits, the round stays
      // open and is tried again on the next update.
      answered_ = round;
      b->Click();
      return;
    }
  }
}

// The name is taken by value because the callers pass a temporary string, which would be gone when
// the routine resumes.
host::Routine RaceAutoplay::Shot(std::string name, double afterSeconds) {
  co_await host::WaitSeconds(afterSeconds);
  // Waiting for the end of the frame lets the capture see a finished picture.
  co_await host::EndOfFrame();
  auto picture = host::ScreenCapture::Capture();
  // A failed capture becomes an empty buffer, so the one test below covers both capture and
  // encoding.
  auto png = picture ? host::EncodePng(*picture) : std::vector<std::uint8_t>{};
  if (png.empty()) {
    host::Log::Error("RaceAutoplay: no picture of the screen for " + name);
    co_return;
  }
  // Binary mode keeps the bytes from being altered as line ends. The temporary stream closes with
  // this statement, before the "shot" line tells a waiting script about the file.
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  Say("shot " + name);
}

}  // namespace brainory
