// SPDX-License-Identifier: MIT
#pragma once
// A stand-in for the service manager's notify socket: a Unix datagram socket in the abstract
// namespace (no file, no path length to mind) whose messages the test reads, as systemd would.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fixtures {

class NotifySocket {
 public:
  NotifySocket() {
    static std::atomic<int> counter{0};
    name_ = "brainory-notify-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name_.data(), name_.size());  // sun_path[0] == 0: abstract
    auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name_.size());
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0)
      throw std::runtime_error("cannot make the notify socket");
  }
  ~NotifySocket() { ::close(fd_); }
  NotifySocket(const NotifySocket&) = delete;
  NotifySocket& operator=(const NotifySocket&) = delete;

  // NOTIFY_SOCKET's value.
  std::string Address() const { return "@" + name_; }

  // The next message, waiting up to the limit.
  std::optional<std::string> Next(std::chrono::milliseconds limit) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, limit.count()))) <= 0) return std::nullopt;
    char message[4096];
    auto n = ::recv(fd_, message, sizeof message, 0);
    if (n < 0) return std::nullopt;
    return std::string(message, static_cast<std::size_t>(n));
  }
  // Messages up to and with the first that holds text (all of them when none does in time).
  std::vector<std::string> Until(const std::string& text, std::chrono::milliseconds limit) {
    std::vector<std::string> heard;
    auto until = std::chrono::steady_clock::now() + limit;
    while (auto m = Next(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()))) {
      heard.push_back(*m);
      if (m->find(text) != std::string::npos) break;
    }
    return heard;
  }

 private:
  std::string name_;
  int fd_ = -1;
};

}  // namespace fixtures
