// SPDX-License-Identifier: MIT
#include "servers/relay/message_framer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/message_game_start_param.h"
#include "core/multiplayer/messages/message_game_state.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "tests/core/formats/nrbf/test_vectors.h"

using namespace vornix::multiplayer;
using relay::Frame;
using relay::FrameMessage;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::size_t kLimit = 8192;

Bytes StateMessage() { return SocketMessages::ObjectToByteArray(MessageGameState{42, 0}, 11); }

std::vector<Bytes> WellFormed() {
  Bytes graph = nrbf_test::FromHex(nrbf_test::ReadText("nrbf_graph.hex"));
  graph.insert(graph.begin(), 13);  // a stream of the runtime with strings, arrays, references
  return {StateMessage(),
          SocketMessages::ObjectToByteArray(MessageGameMove{7, true, 0x26, -1, host::TimeSpan(0x2526)}, 12),
          SocketMessages::ObjectToByteArray(MessageGameStartParam{6, 2, 42}, 13), graph};
}

void AppendText(Bytes& b, const std::string& s) {
  b.push_back(static_cast<std::uint8_t>(s.size()));  // names here are shorter than 128
  b.insert(b.end(), s.begin(), s.end());
}
void AppendI32(Bytes& b, std::int32_t v) {
  for (int i = 0; i < 4; i++) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Objects held one inside the other, depth levels deep.
Bytes Nested(int depth) {
  Bytes b = {11, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 12};
  AppendI32(b, 2);
  AppendText(b, "Lib");
  for (int i = 0; i < depth; i++) {
    b.push_back(5);
    AppendI32(b, i + 1);
    AppendText(b, "Node" + std::to_string(i));
    AppendI32(b, 1);
    AppendText(b, "child");
    b.push_back(2);  // member type Object: its value is a record
    AppendI32(b, 2);
  }
  b.push_back(10);  // the innermost child is null
  b.push_back(11);
  return b;
}

}  // namespace

TEST(MessageFramer, FindsTheEndOfEachMessageAndWaitsForTheRest) {
  for (const Bytes& m : WellFormed()) {
    SCOPED_TRACE(m.size());
    for (std::size_t n = 0; n < m.size(); n++) {
      Frame f = FrameMessage(std::span(m).first(n), kLimit);
      ASSERT_EQ(f.status, Frame::Status::NeedMore) << "prefix " << n << ": " << f.error;
    }
    Frame whole = FrameMessage(m, kLimit);
    ASSERT_EQ(whole.status, Frame::Status::Complete) << whole.error;
    EXPECT_EQ(whole.size, m.size());
    // The next message's bytes are not part of this one.
    Bytes two = m;
    two.insert(two.end(), m.begin(), m.end());
    EXPECT_EQ(FrameMessage(two, kLimit).size, m.size());
  }
}

TEST(MessageFramer, RefusesWhatCanNeverBeARaceMessage) {
  // In the state message the class record starts at byte 85; its member types at 140 and 141.
  struct Case {
    const char* name;
    std::size_t at;
    std::uint8_t value;
  } cases[] = {
      {"no race command byte", 0, 0x41},
      {"no stream after the command", 1, 1},
      {"another format version", 10, 2},
      {"a record type that does not exist", 85, 0x30},
      {"a class without member types", 85, 3},
      {"a class record that refers to none before it", 85, 1},
      {"a member type that does not exist", 140, 9},
  };
  for (const Case& c : cases) {
    Bytes m = StateMessage();
    m[c.at] = c.value;
    Frame f = FrameMessage(m, kLimit);
    EXPECT_EQ(f.status, Frame::Status::Malformed) << c.name;
    EXPECT_FALSE(f.error.empty()) << c.name;
  }
}

TEST(MessageFramer, BoundsSizeAndNestingBeforeTheBytesArrive) {
  Bytes m = StateMessage();
  // Known too long once the limit is passed, not only at the end.
  EXPECT_EQ(FrameMessage(std::span(m).first(120), 100).status, Frame::Status::Malformed);
  EXPECT_EQ(FrameMessage(std::span(m).first(90), 100).status, Frame::Status::NeedMore);
  // A library name that claims a megabyte is refused from its length alone.
  Bytes claim(m.begin(), m.begin() + 23);
  claim.insert(claim.end(), {0x80, 0x80, 0x40});
  Frame f = FrameMessage(claim, kLimit);
  EXPECT_EQ(f.status, Frame::Status::Malformed);

  EXPECT_EQ(FrameMessage(Nested(10), kLimit).status, Frame::Status::Complete);
  EXPECT_EQ(FrameMessage(Nested(10), kLimit).size, Nested(10).size());
  EXPECT_EQ(FrameMessage(Nested(40), kLimit).status, Frame::Status::Malformed);
}
