// SPDX-License-Identifier: MIT
#pragma once
// A racer lighter than the game program, for tests that need many: it speaks the relay's protocol
// and the race's messages as the game does, from the game's own message code. It joins, takes its
// place in the room (the first of the room hosts), lets the host make the session on the backend
// and announce it, fetches it as the other player, reports ready and starts; then it answers the
// six questions in turn, waits for the other after the third and the sixth (the host sends the
// signal to go on), and ends with the ranking of the game-over frame: by score, equal scores in
// the room's order.
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <nlohmann/json.hpp>

#include "core/multiplayer/messages/game_state_key.h"
#include "core/multiplayer/messages/root_command.h"
#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/message_game_start_param.h"
#include "core/multiplayer/messages/message_game_state.h"
#include "core/multiplayer/messages/relay_wire.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "tests/servers/backend/http_client.h"
#include "tests/servers/relay/raw_relay_client.h"

namespace cluster_test {

namespace mp = vornix::multiplayer;
using Clock = std::chrono::steady_clock;

struct RaceOutcome {
  std::string result;   // COMPLETE, DISCONNECTED (the other left), LOST (this one's connection ended) or FAILED
  std::string why;      // for FAILED
  std::string id, roster, ranking;
  std::vector<int> questions;  // the session's, in playing order
  int movesSent = 0, movesHeard = 0;
  Clock::time_point leftAt{};  // when the other's leave was heard
};

class ScriptedRacer {
 public:
  static constexpr int kQuestions = 6;

  // pace: the time taken over each answer; seed varies the answers and their scores.
  ScriptedRacer(std::uint16_t relayPort, int backendPort, std::chrono::milliseconds pace, int seed)
      : relayPort_(relayPort), backendPort_(backendPort), pace_(pace), seed_(seed) {}

  RaceOutcome Run() {
    try {
      Race();
    } catch (const Ended&) {
    } catch (const std::exception& e) {
      out_.result = "FAILED";
      out_.why = e.what();
    }
    out_.movesHeard = static_cast<int>(moves_.size());
    return out_;
  }

 private:
  struct Ended {};
  struct Heard {
    int key = 0;  // a state key, or 12 for a move, 13 for the session
    mp::MessageGameStartParam start;
  };

  void Race() {
    relay_ = std::make_unique<relay_test::RawRelayClient>(relayPort_);
    relay_->Send(mp::relay_wire::kJoin);
    auto uid = Record(20);
    if (uid.rfind("$uid|", 0) != 0) Fail("no id: " + uid);
    out_.id = uid.substr(5);
    std::string room;
    while ((room = Record(60)).rfind("$onroomconnected|", 0) != 0) {
    }
    out_.roster = room.substr(17);
    std::vector<std::string> ids;
    for (std::size_t at = 0; at <= out_.roster.size();) {
      auto comma = std::min(out_.roster.find(',', at), out_.roster.size());
      ids.push_back(out_.roster.substr(at, comma - at));
      at = comma + 1;
    }
    me_ = ids.front() == out_.id ? 0 : 1;
    other_ = ids[1 - me_];
    std::vector<std::string> names;
    for (auto& id : ids) names.push_back(id.substr(0, 10));

    if (me_ == 0) {
      auto session = Post("/api/quiz/addGameSession",
                          nlohmann::json{{"hostname", names[0]}, {"participants", names}, {"variant", 1}}.dump());
      Questions(session);
      mp::MessageGameStartParam start{static_cast<std::int32_t>(session["questions"].size()), 2, session["id"].get<int>()};
      Send(mp::RootCommand::QuiestionsSetup, start);
      Await(static_cast<int>(mp::GameStateKey::ImReady));
      State(mp::GameStateKey::GameStart, 1);
    } else {
      auto start = Await(13).start;
      Questions(Post("/api/quiz/getGameSession",
                     nlohmann::json{{"username", names[1]}, {"id", start.gameSessionId}}.dump()));
      State(mp::GameStateKey::ImReady, 0);
      Await(static_cast<int>(mp::GameStateKey::GameStart));
    }

    int scores[2] = {0, 0};
    for (int q = 0; q < kQuestions; q++) {
      PumpFor(pace_);
      bool right = (seed_ + q) % 3 != 0;
      int score = right ? 400 + 50 * ((seed_ * 7 + q) % 9) : 0;
      scores[me_] += score;
      mp::MessageGameMove move{out_.questions[static_cast<std::size_t>(q)], right, 1000 + q, score,
                               host::TimeSpan::FromMilliseconds(static_cast<double>(pace_.count()))};
      Send(mp::RootCommand::GameMove, move);
      out_.movesSent++;
      if (q % 3 == 2) {
        State(mp::GameStateKey::ReportSetAnswersAndWait, 0);
        if (me_ == 0) {
          AwaitCount(waitsHeard_, q / 3 + 1);
          State(mp::GameStateKey::ContinueGameAfterWait, 0);
        } else {
          AwaitCount(goesHeard_, q / 3 + 1);
        }
      }
    }
    // Both waited after the last question, so every move of the other's has come.
    for (auto& m : moves_) scores[1 - me_] += m.score;
    for (std::size_t i = 0; i < moves_.size() && i < out_.questions.size(); i++)
      if (moves_[i].question_id != out_.questions[i]) Fail("the other answered another question");
    int first = scores[1] > scores[0] ? 1 : 0;
    out_.ranking = std::to_string(first) + ":" + std::to_string(scores[first]) + "," + std::to_string(1 - first) + ":" +
                   std::to_string(scores[1 - first]);
    out_.result = "COMPLETE";
  }

  [[noreturn]] void Fail(const std::string& why) {
    out_.result = "FAILED";
    out_.why = why;
    throw Ended{};
  }

  void Questions(const nlohmann::json& session) {
    out_.questions = session["questions_ids"].get<std::vector<int>>();
    if (out_.questions.size() != static_cast<std::size_t>(kQuestions)) Fail("a session of another size");
  }

  nlohmann::json Post(const std::string& path, const std::string& body) {
    fixtures::HttpClient http(backendPort_);
    auto answer = http.Post(path, body, 15);
    if (!answer || answer->status != 200)
      Fail(path + " answered " + (answer ? std::to_string(answer->status) + " " + answer->body : "nothing"));
    return nlohmann::json::parse(answer->body);
  }

  template <class T>
  void Send(mp::RootCommand command, const T& record) {
    relay_->Send(mp::SocketMessages::ObjectToByteArray(record, static_cast<std::uint8_t>(command)));
  }
  void State(mp::GameStateKey key, int value) {
    Send(mp::RootCommand::GameState, mp::MessageGameState{static_cast<std::int32_t>(key), value});
  }

  // The next record, whatever it is; the end of the connection ends the race.
  std::string Record(double seconds) {
    auto r = relay_->Next(seconds);
    if (r) return *r;
    if (relay_->ClosedWithin(0)) {
      out_.result = "LOST";
      throw Ended{};
    }
    Fail("nothing heard in time");
  }

  // Handles one record from the relay; what it was, for the waits.
  Heard Handle(const std::string& record) {
    if (record == "$onpeerdisconnected|" + other_) {
      out_.leftAt = Clock::now();
      out_.result = "DISCONNECTED";
      throw Ended{};
    }
    std::string head = "@" + other_ + "|";
    if (record.rfind(head, 0) != 0) return {};
    std::vector<std::uint8_t> bytes(record.begin() + static_cast<std::ptrdiff_t>(head.size()), record.end());
    if (!mp::relay_wire::Unescape(bytes) || bytes.empty()) Fail("a message badly escaped");
    Heard h;
    if (bytes[0] == 12) {
      moves_.push_back(mp::SocketMessages::FromBytes<mp::MessageGameMove>(bytes, 1));
      h.key = 12;
    } else if (bytes[0] == 13) {
      h.start = mp::SocketMessages::FromBytes<mp::MessageGameStartParam>(bytes, 1);
      h.key = 13;
    } else if (bytes[0] == 11) {
      h.key = mp::SocketMessages::FromBytes<mp::MessageGameState>(bytes, 1).key;
      if (h.key == static_cast<int>(mp::GameStateKey::ReportSetAnswersAndWait)) waitsHeard_++;
      if (h.key == static_cast<int>(mp::GameStateKey::ContinueGameAfterWait)) goesHeard_++;
    }
    return h;
  }

  Heard Await(int key) {
    for (;;) {
      Heard h = Handle(Record(30));
      if (h.key == key) return h;
    }
  }
  void AwaitCount(const int& counter, int atLeast) {
    while (counter < atLeast) Handle(Record(30));
  }
  // Hears what comes for a while.
  void PumpFor(std::chrono::milliseconds time) {
    auto until = Clock::now() + time;
    for (;;) {
      double left = std::chrono::duration<double>(until - Clock::now()).count();
      if (left <= 0) return;
      auto r = relay_->Next(left);
      if (r) {
        Handle(*r);
      } else if (relay_->ClosedWithin(0)) {
        out_.result = "LOST";
        throw Ended{};
      }
    }
  }

  std::uint16_t relayPort_;
  int backendPort_;
  std::chrono::milliseconds pace_;
  int seed_;
  std::unique_ptr<relay_test::RawRelayClient> relay_;
  int me_ = 0;
  std::string other_;
  std::vector<mp::MessageGameMove> moves_;
  int waitsHeard_ = 0, goesHeard_ = 0;
  RaceOutcome out_;
};

}  // namespace cluster_test
