// SPDX-License-Identifier: MIT
#pragma once
// A bare TCP client for relay tests: sends exactly the bytes it is given and reads the relay's
// records (cut at 0x26) with a time limit, so tests see the wire as it is.
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/servers/relay/loopback_socket.h"

namespace relay_test {

class RawRelayClient {
 public:
  // receiveBuffer > 0 shrinks the socket's receive buffer before connecting (a slow reader).
  explicit RawRelayClient(std::uint16_t port, int receiveBuffer = 0) : fd_(ConnectLoopback(port, receiveBuffer)) {}
  ~RawRelayClient() { Close(); }
  RawRelayClient(const RawRelayClient&) = delete;
  RawRelayClient& operator=(const RawRelayClient&) = delete;

  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // False when the relay has closed the connection.
  bool Send(std::span<const std::uint8_t> bytes) { return TrySendAll(fd_, bytes); }
  bool Send(std::string_view text) { return Send(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())); }

  // The next record without its 0x26, or nothing once the time is up or the connection ended.
  std::optional<std::string> Next(double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (records_.empty()) {
      if (!Fill(until)) return std::nullopt;
    }
    std::string r = std::move(records_.front());
    records_.pop_front();
    return r;
  }

  // The next record that begins with prefix; others before it are skipped.
  std::optional<std::string> NextStartingWith(std::string_view prefix, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
      auto r = Next(left > 0 ? left : 0);
      if (!r || r->rfind(prefix, 0) == 0) return r;
    }
  }

  // True once the relay closes the connection within the time.
  bool ClosedWithin(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!eof_) {
      if (!Fill(until) && !eof_) return false;
    }
    return true;
  }

  // Joins and returns the id the relay gave.
  std::string Join() {
    Send("join");
    auto r = Next();
    if (!r || r->rfind("$uid|", 0) != 0) throw std::runtime_error("no uid record");
    return r->substr(5);
  }

 private:
  using Until = std::chrono::time_point<std::chrono::steady_clock, std::chrono::duration<double>>;
  bool Fill(Until until) {
    if (eof_) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count() + 1;
    if (left < 0) left = 0;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char buf[4096];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    partial_.append(buf, static_cast<std::size_t>(n));
    std::size_t end;
    while ((end = partial_.find('\x26')) != std::string::npos) {
      records_.push_back(partial_.substr(0, end));
      partial_.erase(0, end + 1);
    }
    return true;
  }

  int fd_ = -1;
  bool eof_ = false;
  std::string partial_;
  std::deque<std::string> records_;
};

}  // namespace relay_test
