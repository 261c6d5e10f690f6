// The relay as a program, under load that only a process of its own has descriptors for.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/multiplayer/messages/message_game_move.h"
#include "core/multiplayer/messages/relay_wire.h"
#include "core/multiplayer/messages/socket_messages.h"
#include "tests/servers/relay/raw_relay_client.h"
#include "tests/servers/relay/relay_process.h"

using namespace vornix::multiplayer;
using relay_test::RawRelayClient;

TEST(RelayProgram, KeepsARaceGoingBesideTenThousandConnectionsThatOnlyConnect) {
  constexpr int kIdle = 10'000;
  ASSERT_GE(relay_test::RaiseDescriptorLimit(), static_cast<rlim_t>(kIdle + 100)) << "descriptor limit too low";
  // Declared first, closed last: the relay ends the connections, so no client port is left waiting.
  std::vector<std::unique_ptr<RawRelayClient>> idle;
  relay_test::RelayProcess relay({"--relay_threads=2", "--relay_handshake_seconds=120"});
  idle.reserve(kIdle);
  for (int i = 0; i < kIdle; i++) idle.push_back(std::make_unique<RawRelayClient>(relay.Port()));

  RawRelayClient host(relay.Port()), guest(relay.Port());
  std::string hostId = host.Join();
  std::string guestId = guest.Join();
  ASSERT_TRUE(guest.NextStartingWith("$onroomconnected", 10).has_value());
  for (int q = 0; q < 6; q++) {
    auto move = SocketMessages::ObjectToByteArray(MessageGameMove{q, q % 2 == 0, 0x26, 0x2525, host::TimeSpan(q)}, 12);
    ASSERT_TRUE(host.Send(move));
    auto record = guest.NextStartingWith("@", 10);
    ASSERT_TRUE(record.has_value()) << "question " << q;
    std::vector<std::uint8_t> data(record->begin() + static_cast<std::ptrdiff_t>(hostId.size() + 2), record->end());
    relay_wire::Unescape(data);
    EXPECT_EQ(data, move);
  }
  EXPECT_TRUE(relay.Running());
}
