// SPDX-License-Identifier: MIT
#pragma once
// Plain blocking loopback sockets for relay tests and benchmarks, and whole relay records read
// from them.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace relay_test {

// receiveBuffer > 0 shrinks the socket's receive buffer before connecting (a slow reader).
inline int ConnectLoopback(std::uint16_t port, int receiveBuffer = 0) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket: out of descriptors?");
  if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    throw std::runtime_error("connect failed");
  }
  return fd;
}

// False when the other side has closed the connection.
inline bool TrySendAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}
inline void SendAll(int fd, std::span<const std::uint8_t> bytes) {
  if (!TrySendAll(fd, bytes)) throw std::runtime_error("send failed");
}
inline void SendAll(int fd, std::string_view text) {
  SendAll(fd, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Reads the relay's records (cut at 0x26) one at a time.
class RecordReader {
 public:
  explicit RecordReader(int fd) : fd_(fd) {}
  // Empty once the connection ends.
  std::string Next() {
    for (;;) {
      std::size_t end = buffer_.find('\x26', start_);
      if (end != std::string::npos) {
        std::string r = buffer_.substr(start_, end - start_);
        start_ = end + 1;
        return r;
      }
      buffer_.erase(0, start_);
      start_ = 0;
      char chunk[4096];
      ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return {};
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
  std::string buffer_;
  std::size_t start_ = 0;
};

}  // namespace relay_test
