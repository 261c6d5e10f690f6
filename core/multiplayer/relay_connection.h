// SPDX-License-Identifier: MIT
#pragma once
// The socket client's connection thread: it connects, sends "join", reads the relay's records
// and turns them into Inbox entries. Sends from the frame loop are handed to the thread, which
// alone touches the socket. Internal to SocketRoomClient.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "core/multiplayer/socket_room_client.h"

namespace vornix::multiplayer {

class RelayConnection {
 public:
  // Bytes after the last 0x26 wait for the next read; a record longer than this is refused.
  static constexpr std::size_t kMaxPendingRecord = 1 << 20;
  static constexpr std::size_t kReadSize = 4096;

  RelayConnection(std::string host, int port, std::shared_ptr<InboxQueue> inbox);
  // Closes and waits for the thread.
  ~RelayConnection();
  RelayConnection(const RelayConnection&) = delete;
  RelayConnection& operator=(const RelayConnection&) = delete;

  void Start();
  // Frame loop: dropped unless the connection is open.
  void Send(std::vector<std::uint8_t> bytes);
  // Frame loop: stops the reader, closes the socket, waits for the thread.
  void Close();
  bool IsConnected() const { return connected_.load(); }

 private:
  void OnConnected();
  void Write(std::vector<std::uint8_t> bytes);
  void WriteNext();
  void Read();
  // Parses the complete records of what has arrived; throws on a malformed one.
  void Received(std::size_t n);
  void Apply(const ServerResponse& r);
  void Fail(const std::string& what);
  void Push(InboxKind type, std::string uid = {}, float val = 0, bool withParticipants = false);

  std::string host_;
  int port_;
  std::shared_ptr<InboxQueue> inbox_;
  asio::io_context io_;
  asio::ip::tcp::resolver resolver_{io_};
  asio::ip::tcp::socket socket_{io_};
  std::thread thread_;
  std::atomic<bool> connected_{false};
  std::atomic<bool> StopSocketListener{true};
  bool failed_ = false;

  // The connection thread's own state.
  std::vector<std::uint8_t> readBuffer_ = std::vector<std::uint8_t>(kReadSize);
  std::vector<std::uint8_t> pending_;
  std::deque<std::vector<std::uint8_t>> writes_;
  std::string uid_;
  iigoogleplay::ParticipantList participants_;
};

}  // namespace vornix::multiplayer
