// SPDX-License-Identifier: MIT
#include "core/multiplayer/messages/socket_messages.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/multiplayer/messages/game_state_key.h"
#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/message_game_start_param.h"
#include "core/multiplayer/messages/message_game_state.h"
#include "core/multiplayer/messages/root_command.h"
#include "tests/core/formats/nrbf/test_vectors.h"

using namespace vornix::multiplayer;
using nrbf_test::FromHex;
using nrbf_test::ToHex;
using vornix::formats::FormatError;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Checks the byte form of the multiplayer messages: a serialized record, bare or behind one
// command byte, in which case it is read from offset 1. Records go out through ObjectToByteArray
// and come back through FromBytes, and both directions are compared with streams stored in JSON
// files. Other tests cover extreme field values, null records, streams that must be refused, the
// offsets named in errors, and streams that follow one another.
template <class T>
Bytes Cmd(RootCommand c, const T& record) {
  return SocketMessages::ObjectToByteArray(record, static_cast<std::uint8_t>(c));
}

MessageGameState State(const nlohmann::json& f) { return {f["key"].get<std::int32_t>(), f["value"].get<std::int32_t>()}; }

// The fields are filled by position, so their order has to follow the struct's. The answer time is
// read as a 64-bit count of ticks, not as seconds.
MessageGameMove Move(const nlohmann::json& f) {
  return {f["question_id"].get<std::int32_t>(), f["isCorrectAnswer"].get<bool>(), f["answerId"].get<std::int32_t>(),
          f["score"].get<std::int32_t>(), host::TimeSpan(f["setAnswerTime"].get<std::int64_t>())};
}

MessageGameStartParam StartParam(const nlohmann::json& f) {
  return {f["questions_count"].get<std::int32_t>(), f["players_count"].get<std::uint8_t>(), f["gameSessionId"].get<std::int32_t>()};
}

// Writes the record, compares with the runtime's bytes, and reads those bytes back, bare and
// behind the command byte.
template <class T>
void CheckBothWays(const T& record, RootCommand command, const Bytes& expected) {
  // Compared as hex text, so a mismatch prints readable bytes.
  EXPECT_EQ(ToHex(SocketMessages::ObjectToByteArray(record)), ToHex(expected));
  EXPECT_EQ(SocketMessages::FromBytes<T>(expected), record);
  Bytes message = Cmd(command, record);
  // The command adds exactly one byte: a start message of 198 bytes becomes 199.
  ASSERT_EQ(message.size(), expected.size() + 1);
  EXPECT_EQ(message[0], static_cast<std::uint8_t>(command));
  EXPECT_EQ(SocketMessages::FromBytes<T>(message, 1), record);
}

}  // namespace

TEST(SocketMessages, MatchTheRuntimesBytesBothWays) {
  auto vectors = nrbf_test::LoadJson("nrbf_messages.json");
  // Fails if vectors are missing, since the loop below would pass on an empty list.
  ASSERT_EQ(vectors.size(), 9u);
  for (const auto& v : vectors) {
    std::string type = v["type"];
    SCOPED_TRACE(type + " " + v["fields"].dump());
    Bytes hex = FromHex(v["hex"].get<std::string>());
    if (type == MessageGameState::kTypeName) {
      CheckBothWays(State(v["fields"]), RootCommand::GameState, hex);
    } else if (type == MessageGameMove::kTypeName) {
      CheckBothWays(Move(v["fields"]), RootCommand::GameMove, hex);
    } else {
      // A type not known here fails the test instead of being read as a start message.
      ASSERT_EQ(type, MessageGameStartParam::kTypeName);
      CheckBothWays(StartParam(v["fields"]), RootCommand::QuiestionsSetup, hex);
    }
  }
}

TEST(SocketMessages, EveryFieldReadsBackAtItsLimits) {
  const std::int64_t kMinTicks = INT64_MIN, kMaxTicks = INT64_MAX;
  // The ticks cover both ends of the 64-bit range, zero, and negative times, of which -25,000,000
  // is minus two and a half seconds.
  for (auto ticks : {kMinTicks, std::int64_t{-25'000'000}, std::int64_t{-1}, std::int64_t{0}, kMaxTicks}) {
    MessageGameMove m{INT32_MIN, true, INT32_MAX, INT32_MIN, host::TimeSpan(ticks)};
    EXPECT_EQ(SocketMessages::FromBytes<MessageGameMove>(Cmd(RootCommand::GameMove, m), 1), m) << ticks;
  }
  // 254 and 255 would come back negative if the count were read as a signed byte.
  for (std::uint8_t players : {0, 1, 254, 255}) {
    MessageGameStartParam p{INT32_MAX, players, INT32_MIN};
    EXPECT_EQ(SocketMessages::FromBytes<MessageGameStartParam>(Cmd(RootCommand::QuiestionsSetup, p), 1), p);
  }
  // A key nobody reacts to still reads back.
  MessageGameState end{static_cast<std::int32_t>(GameStateKey::GameEnd), 0};
  EXPECT_EQ(SocketMessages::FromBytes<MessageGameState>(Cmd(RootCommand::GameState, end), 1), end);

  MessageGameMove twoAndAHalf{1, true, 2, 3, host::TimeSpan::FromSeconds(2.5)};
  Bytes bytes = SocketMessages::ObjectToByteArray(twoAndAHalf);
  Bytes ticks(bytes.end() - 9, bytes.end() - 1);  // the last member, before MessageEnd
  // 2.5 seconds are 25,000,000 ticks of 100 ns, which is 0x017D7840, stored with the lowest byte
  // first.
  EXPECT_EQ(ToHex(ticks), "40787d0100000000");
}

TEST(SocketMessages, NullRecordGivesNoBytes) {
  EXPECT_FALSE(SocketMessages::ObjectToByteArray(nullptr, 11).has_value());
  EXPECT_FALSE(SocketMessages::ObjectToByteArray(nullptr).has_value());
  // A typed null pointer has to behave like a plain nullptr: no value at all, not even the command
  // byte.
  const MessageGameMove* none = nullptr;
  EXPECT_FALSE(SocketMessages::ObjectToByteArray(none, 12).has_value());
  MessageGameMove move{7, true, 3, 1245, host::TimeSpan(25'000'000)};
  auto some = SocketMessages::ObjectToByteArray(&move, 12);
  ASSERT_TRUE(some.has_value());
  // Writing through a pointer gives the same bytes as writing the record itself.
  EXPECT_EQ(*some, Cmd(RootCommand::GameMove, move));
}

TEST(SocketMessages, TheRuntimesNegativeCases) {
  auto cases = nrbf_test::LoadJson("nrbf_messages_negative.json");
  // Tells the loop which type to read a stream as. Inside this test these names hide the functions
  // StartParam and State above.
  enum Read { StartParamAsMove, StartParam, State };
  // What the game does with each stream. Where it differs from the runtime, the runtime is the
  // more lenient one: it ignores trailing bytes and fills missing members with defaults.
  struct Case {
    // The beginning of the case's name in the JSON file, enough to tell that row and case belong
    // together.
    const char* start;
    Read read;
    bool ok;
  } table[] = {
      {"StartParam(6,2,42) stream, deserialize and cast", StartParamAsMove, false},
      {"StartParam(6,2,42) stream truncated by 1 byte", StartParam, false},
      {"StartParam(6,2,42) stream truncated by 2 bytes", StartParam, false},
      {"StartParam(6,2,42) stream + 3 trailing", StartParam, false},
      {"empty stream", State, false},
      {"State(42,0)+State(21,1) concatenated", State, false},
      {"tolerance: hand-built, identical layout", State, true},
      {"tolerance: members in the other order", State, true},
      {"tolerance: library name with Version=1.0.0.0", State, true},
      {"tolerance: library name 'Vornix' only", State, true},
      {"tolerance: library name of an assembly that does not exist", State, false},
      {"tolerance: member 'value' missing", State, false},
      {"tolerance: extra unknown member", State, true},
      {"tolerance: member 'key' typed Int64", State, true},
      {"tolerance: member 'key' typed Byte", State, true},
      {"tolerance: member name in different case", State, false},
  };
  // Rows and cases are paired by index, so a case added to the file needs a row at the same place.
  ASSERT_EQ(cases.size(), std::size(table));
  for (std::size_t i = 0; i < cases.size(); i++) {
    const Case& c = table[i];
    std::string name = cases[i]["case"];
    SCOPED_TRACE(name);
    // rfind with position 0 looks only at the beginning, so this checks that the name starts with
    // the row's text.
    ASSERT_EQ(name.rfind(c.start, 0), 0u);
    Bytes message = FromHex(cases[i]["hex"].get<std::string>());
    message.insert(message.begin(), 11);  // as received: behind a command byte
    switch (c.read) {
      case StartParamAsMove:
        EXPECT_THROW(SocketMessages::FromBytes<MessageGameMove>(message, 1), FormatError);
        // The same bytes read well as their own type, so the refusal above comes from the type and
        // not from a damaged stream.
        EXPECT_EQ(SocketMessages::FromBytes<MessageGameStartParam>(message, 1), (MessageGameStartParam{6, 2, 42}));
        break;
      case StartParam: EXPECT_THROW(SocketMessages::FromBytes<MessageGameStartParam>(message, 1), FormatError); break;
      case State:
        if (c.ok) {
          // Every accepted variant holds the same two values, however its members are ordered or
          // typed.
          EXPECT_EQ(SocketMessages::FromBytes<MessageGameState>(message, 1), (MessageGameState{42, 0}));
        } else {
          EXPECT_THROW(SocketMessages::FromBytes<MessageGameState>(message, 1), FormatError);
        }
        break;
    }
  }
}

TEST(SocketMessages, ErrorsSayWhatAndWhere) {
  MessageGameStartParam p{6, 2, 42};
  Bytes bytes = SocketMessages::ObjectToByteArray(p);
  try {
    SocketMessages::FromBytes<MessageGameMove>(bytes);
    // Reached only if nothing was thrown, since a read that succeeds here is itself the failure.
    FAIL() << "read a start message as a move";
  } catch (const FormatError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("Vornix.Multiplayer.MessageGameMove"), std::string::npos) << what;
    EXPECT_NE(what.find("MessageGameStartParam"), std::string::npos) << what;
    EXPECT_NE(what.find("offset 84"), std::string::npos) << what;  // the class record
  }
  // Takes off the final byte, leaving 197 of 198, so the error has to point at offset 197, where
  // the next byte was expected.
  bytes.pop_back();
  try {
    SocketMessages::FromBytes<MessageGameStartParam>(bytes);
    FAIL() << "read a truncated stream";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("offset 197"), std::string::npos) << e.what();
  }
}

TEST(SocketMessages, OffsetsOutsideTheMessageAreErrors) {
  Bytes message = Cmd(RootCommand::GameState, MessageGameState{23, 0});
  // Offset 0 takes the command byte for the start of the record and 2 skips the record's first
  // byte. The others lie before the message, at its end or past it.
  for (int offset : {-1, static_cast<int>(message.size()), static_cast<int>(message.size()) + 1, 0, 2})
    EXPECT_THROW(SocketMessages::FromBytes<MessageGameState>(message, offset), FormatError) << offset;
  EXPECT_THROW(SocketMessages::FromBytes<MessageGameState>(Bytes{}), FormatError);
  // A lone command byte has nothing behind it, so offset 1 is already the end.
  EXPECT_THROW(SocketMessages::FromBytes<MessageGameState>(Bytes{11}, 1), FormatError);
}

TEST(SocketMessages, StreamsWrittenBackToBackReadOneByOne) {
  auto cases = nrbf_test::LoadJson("nrbf_messages_negative.json");
  // Case 5 is the pair of state streams, the one FromBytes refuses as a whole in the test above.
  Bytes both = FromHex(cases[5]["hex"].get<std::string>());
  std::size_t used = 0;
  auto first = vornix::nrbf::DeserializeFirst<MessageGameState>(both, used, SocketMessages::kReadOptions);
  EXPECT_EQ(first, (MessageGameState{42, 0}));
  EXPECT_EQ(used, 156u);
  // The subspan is taken with the old value of used before the call overwrites it. The new value
  // counts from the start of the subspan, so it is 156 again and not 312.
  auto second = vornix::nrbf::DeserializeFirst<MessageGameState>(std::span(both).subspan(used), used, SocketMessages::kReadOptions);
  EXPECT_EQ(second, (MessageGameState{21, 1}));
  EXPECT_EQ(used, 156u);

  Bytes trailing = FromHex(cases[3]["hex"].get<std::string>());
  EXPECT_EQ(vornix::nrbf::DeserializeFirst<MessageGameStartParam>(trailing, used), (MessageGameStartParam{6, 2, 42}));
  // The three trailing bytes are left unread, and used tells the caller where they begin.
  EXPECT_EQ(used, 198u);
}
