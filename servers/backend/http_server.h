// SPDX-License-Identifier: MIT
#pragma once
// A small HTTP/1.1 server for the open internet: one event loop (Boost.Beast on Asio) serves
// every connection, each a coroutine, and every input is bounded: connections, header bytes and
// fields, body bytes (chunked bodies too), the time to send a header, a body and to take an
// answer, the idle time of a kept connection and the requests on it. Framing is strict: a request
// whose Content-Length or Transfer-Encoding headers disagree gets 400 and the connection ends.
// The handler answers each request once, from any thread; the loop never waits for it.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace brainory::backend {

struct HttpLimits {
  std::size_t maxConnections = 10'000;
  std::size_t maxHeaderBytes = 8 * 1024;
  std::size_t maxHeaderFields = 100;
  std::size_t maxBodyBytes = 64 * 1024;
  // From the connection (first request) or from its first byte (later ones) to the header's end.
  std::chrono::milliseconds headerTime{10'000};
  // From the header's end to the body's end; also the time a client has to take an answer.
  std::chrono::milliseconds bodyTime{10'000};
  // A kept connection's wait for the next request.
  std::chrono::milliseconds keepAliveTime{10'000};
  std::size_t maxRequestsPerConnection = 1'000;
};

struct HttpRequest {
  std::string method;
  std::string target;
  std::string body;
};

struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json; charset=utf-8";
};

class HttpServer {
 public:
  // Called once per request, from any thread.
  using Reply = std::function<void(HttpResponse)>;
  // Runs on the loop: it must not block.
  using Handler = std::function<void(HttpRequest request, Reply reply)>;
  // The answer the server gives by itself (a malformed request, a limit, a full house).
  using Refusal = std::function<HttpResponse(int status, std::string_view reason)>;

  HttpServer(std::string address, int port, HttpLimits limits, int threads, Handler handler, Refusal refusal);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Opens the listening socket (port 0: any free one) and returns its port. Throws when the
  // address cannot be bound, a port in use included: two servers never share one.
  int Bind();
  // Runs work on the loop every period until Stop (Bind first).
  void Every(std::chrono::milliseconds period, std::function<void()> work);
  // Serves on `threads` threads, this one among them, until Stop and the last answer.
  void Run();
  // Any thread. Stops accepting, ends idle connections at once and the others after the request
  // they are reading or answering.
  void Stop();
  std::size_t Connections() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace brainory::backend
