// SPDX-License-Identifier: MIT
// The relay as a program, under load that only a process of its own has descriptors for.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <thread>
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

namespace {

long RssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

}  // namespace

TEST(RelayProgram, GivesBackTheMemoryOfRoomsThatClosed) {
  constexpr int kRooms = 3000;
  ASSERT_GE(relay_test::RaiseDescriptorLimit(), static_cast<rlim_t>(2 * kRooms + 100)) << "descriptor limit too low";
  relay_test::RelayProcess relay({"--relay_threads=2"});
  auto racePairs = [&](int rooms) {
    std::vector<std::unique_ptr<RawRelayClient>> players;
    for (int i = 0; i < 2 * rooms; i++) {
      players.push_back(std::make_unique<RawRelayClient>(relay.Port()));
      players.back()->Join();
    }
    return players;
  };
  racePairs(100);  // the relay's own start-up allocations come first
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  long before = RssKb(relay.Pid());
  long during = 0;
  {
    auto players = racePairs(kRooms);
    for (auto& p : players) p->NextStartingWith("$onroomconnected");
    during = RssKb(relay.Pid());
  }
  // The relay sees the connections end and gives the memory back at its next sweep.
  long after = during;
  for (int i = 0; i < 100 && after > before + (during - before) / 3; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    after = RssKb(relay.Pid());
  }
  std::cout << "relay RSS: " << before << " KiB before, " << during << " KiB with " << kRooms << " rooms, " << after
            << " KiB after\n";
#if !defined(__SANITIZE_ADDRESS__)
  // The sanitizer keeps freed memory on purpose.
  EXPECT_LE(after - before, (during - before) / 3);
#endif
  EXPECT_TRUE(relay.Running());
}
