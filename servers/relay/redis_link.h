// SPDX-License-Identifier: MIT
#pragma once
// One connection to Redis through hiredis's asynchronous API, driven by an Asio io_context: the
// socket is watched with async_wait and hiredis reads or writes only when it is ready, so the
// loop never blocks on Redis. Everything runs on that io_context's one thread.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

struct redisAsyncContext;
struct redisReply;

namespace relay {

struct RedisAddress {
  std::string host;      // empty for a Unix socket
  int port = 6379;
  std::string unixPath;  // an absolute path
  std::string password;  // never shown
  // "host:port" or the socket's path.
  std::string Shown() const;
};

// "host:port", "[v6 address]:port", "host" (port 6379) or an absolute path to a Unix socket;
// throws std::invalid_argument saying what is wrong.
RedisAddress ParseRedisAddress(std::string_view text);

class RedisLink {
 public:
  // The reply, or nullptr when the link went down before it came.
  using Done = std::function<void(const redisReply*)>;

  RedisLink(boost::asio::io_context& io, RedisAddress address, std::chrono::milliseconds connectTime);
  ~RedisLink();
  RedisLink(const RedisLink&) = delete;
  RedisLink& operator=(const RedisLink&) = delete;

  // Connects and, with a password, authenticates. Either up or down follows, posted to the loop;
  // down also follows an up when the connection is later lost (not after Close).
  void Connect(std::function<void()> up, std::function<void(std::string why)> down);
  bool Up() const { return up_; }
  // Queued for the server; false, and done never called, when the link is not up.
  bool Command(const std::vector<std::string_view>& args, Done done = {});
  // Every reply of the subscription (its confirmation, then each message) reaches onMessage.
  bool Subscribe(std::string_view channel, std::function<void(const redisReply*)> onMessage);
  // Drops the connection at once; replies still awaited get nullptr, down is not called.
  void Close();

 private:
  struct Socket;
  static void OnConnected(const redisAsyncContext* ac, int status);
  static void OnDisconnected(const redisAsyncContext* ac, int status);
  void Failed(std::string why);
  void Ready();

  boost::asio::io_context& io_;
  RedisAddress address_;
  std::chrono::milliseconds connectTime_;
  boost::asio::steady_timer connectTimer_;
  redisAsyncContext* ac_ = nullptr;
  std::shared_ptr<Socket> socket_;
  bool up_ = false;
  std::function<void()> onUp_;
  std::function<void(std::string)> onDown_;
  std::unique_ptr<std::function<void(const redisReply*)>> subscription_;
};

}  // namespace relay
