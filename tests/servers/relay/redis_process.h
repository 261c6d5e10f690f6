// SPDX-License-Identifier: MIT
#pragma once
// A throwaway Redis for one test: Debian's redis-server on a Unix socket in a fresh folder (no TCP
// port to collide with), keeping nothing on disk. It can be stopped and started again on the same
// socket, as a Redis that restarts; stopped and removed with the object.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"

namespace relay_test {

class RedisProcess {
 public:
  static constexpr const char* kBinary = "/usr/bin/redis-server";

  explicit RedisProcess(std::string password = {}) : password_(std::move(password)) {
    static std::atomic<int> counter{0};
    // Short: a socket's path must stay under about 100 bytes.
    dir_ = std::filesystem::path("/tmp") / ("brd-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Start();
  }
  ~RedisProcess() {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  RedisProcess(const RedisProcess&) = delete;
  RedisProcess& operator=(const RedisProcess&) = delete;

  static bool Installed() { return ::access(kBinary, X_OK) == 0; }
  bool Ok() const { return ok_; }
  std::string Socket() const { return (dir_ / "redis.sock").string(); }

  void Start() {
    std::vector<std::string> args = {kBinary,         "--port",          "0",        "--unixsocket", Socket(),
                                     "--unixsocketperm", "700",          "--save",   "",             "--appendonly",
                                     "no",            "--dir",           dir_.string(), "--loglevel", "warning"};
    if (!password_.empty()) args.insert(args.end(), {"--requirepass", password_});
    process_ = std::make_unique<fixtures::ChildProcess>(args, true);
    ok_ = false;
    for (int i = 0; i < 500 && !ok_; i++) {
      ok_ = Answers();
      if (!ok_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // SIGTERM, or SIGKILL when abrupt.
  void Stop(bool abrupt = false) {
    if (!process_) return;
    if (abrupt) process_->Kill(SIGKILL);
    process_.reset();
    std::error_code ec;
    std::filesystem::remove(Socket(), ec);
    ok_ = false;
  }

 private:
  // The socket takes connections.
  bool Answers() const {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::string path = Socket();
    path.copy(a.sun_path, sizeof a.sun_path - 1);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
  }

  std::string password_;
  std::filesystem::path dir_;
  std::unique_ptr<fixtures::ChildProcess> process_;
  bool ok_ = false;
};

}  // namespace relay_test
