// SPDX-License-Identifier: MIT
#pragma once
// An HTTP server on a free loopback port for client tests: it records every request and answers
// each path as the test says (200 with an empty body by default), to POST and GET alike.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/scene/main_thread.h"

namespace fixtures {

struct SeenRequest {
  std::string path;
  std::string method;
  std::string contentType;
  std::string contentLength;
  std::string connection;
  std::string body;
  int remotePort = 0;
};

struct Answer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

class LocalHttpServer {
 public:
  LocalHttpServer() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      Answer answer;
      {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.path, req.method, req.get_header_value("Content-Type"),
                         req.get_header_value("Content-Length"), req.get_header_value("Connection"), req.body,
                         req.remote_port});
        auto it = answers_.find(req.path);
        if (it != answers_.end()) answer = it->second;
      }
      res.status = answer.status;
      if (!answer.body.empty()) res.set_content(answer.body, answer.contentType.c_str());
    };
    server_.Post(R"(/.*)", handle);
    server_.Get(R"(/.*)", handle);
    // Stopping waits for idle kept connections to time out.
    server_.set_keep_alive_timeout(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalHttpServer() {
    server_.stop();
    thread_.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Respond(const std::string& path, fixtures::Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
  }
  std::vector<SeenRequest> Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
  std::map<std::string, fixtures::Answer> answers_;
};

// A loopback port that takes connections into its backlog and never reads or answers.
class SilentPort {
 public:
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentPort() { ::close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback port with nothing listening on it.
inline std::string ClosedPortUrl() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

// Runs the main thread's posted work until the result arrives (or 20 s pass).
template <class T>
const host::AsyncResult<T>& Await(const host::AsyncResult<T>& result) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!result.Ready() && std::chrono::steady_clock::now() < until) {
    host::MainThread::RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return result;
}

}  // namespace fixtures
