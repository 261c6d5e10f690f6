// SPDX-License-Identifier: MIT
#pragma once
// The backend's game session of a race: the same questions, in the same order, for every racer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/net/list_question.h"
#include "host/base/date_time.h"

namespace vornix::server_responses {

struct GameSession {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.GameSession";

  std::int32_t id = 0;  // the host sends it to the other racers
  std::int32_t code = 0;
  std::string source;
  std::string title;
  bool deleted = false;
  bool Checked = false;
  std::string body;
  host::DateTime dt_insert;
  host::DateTime dt_update;
  host::DateTime dt_checked;
  std::vector<std::string> list_tags;
  std::int32_t user_id = 0;
  std::string hostname;
  std::vector<std::string> participants;  // the racers' display names, in racer order
  std::vector<std::int32_t> questions_ids;  // the order of play
  std::string winnername;

  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("code", code);
    v("source", source);
    v("title", title);
    v("deleted", deleted);
    v("Checked", Checked);
    v("body", body);
    v("dt_insert", dt_insert);
    v("dt_update", dt_update);
    v("dt_checked", dt_checked);
    v("list_tags", list_tags);
    v("user_id", user_id);
    v("hostname", hostname);
    v("participants", participants);
    v("questions_ids", questions_ids);
    v("winnername", winnername);
  }
};

struct GameSessionWithQuestions : GameSession {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.GameSessionWithQuestions";

  std::vector<std::shared_ptr<ListQuestion>> questions;  // in any order

  template <class V>
  void Visit(V& v) {
    GameSession::Visit(v);
    v("questions", questions);
  }
};

struct AddGameSessionResponse {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.Response_AddGameSession";

  std::string Result;
  GameSession Game;

  template <class V>
  void Visit(V& v) {
    v("Result", Result);
    v("Game", Game);
  }
};

}  // namespace vornix::server_responses
