// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string_view>

#include "host/base/date_time.h"

namespace vornix::multiplayer {

// One player's answer to one question.
struct MessageGameMove {
  // The class name peers know the record by; the reader refuses a stream of another class.
  static constexpr std::string_view kTypeName = "Vornix.Multiplayer.MessageGameMove";
  static constexpr bool kIsValueType = true;

  std::int32_t question_id = 0;
  bool isCorrectAnswer = false;
  std::int32_t answerId = 0;
  std::int32_t score = 0;
  host::TimeSpan setAnswerTime;  // the round's duration

  // These strings are the member names in the stream. The reader needs all of them, in any order,
  // so a rename breaks exchange with peers using the old name.
  template <class V>
  void Visit(V& v) {
    v("question_id", question_id);
    v("isCorrectAnswer", isCorrectAnswer);
    v("answerId", answerId);
    v("score", score);
    v("setAnswerTime", setAnswerTime);
  }

  bool operator==(const MessageGameMove&) const = default;
};

}  // namespace vornix::multiplayer
