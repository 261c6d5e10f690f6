// SPDX-License-Identifier: MIT
#include "servers/common/metrics_server.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <thread>

#include "servers/common/server_log.h"

namespace brainory::servers {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;
using boost::system::error_code;

namespace {

// Answers metrics scrapes over HTTP from one background thread. The constructor resolves and binds
// the address on the caller's thread, so a failure is thrown there, and only then starts the
// Accept coroutine and the thread that runs io. Accept hands a connection to a Serve coroutine,
// which reads one request, calls render for GET /metrics, answers and closes. As these coroutines
// share the one thread, the count of open connections needs no lock, but a slow render holds up
// the other connections. The destructor posts the stop to that thread and joins it.
constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);
constexpr std::size_t kMaxConnections = 16;
constexpr std::uint32_t kMaxHeaderBytes = 8 * 1024;
constexpr std::uint64_t kMaxBodyBytes = 4 * 1024;
constexpr std::chrono::seconds kConnectionTime{5};
constexpr const char* kContentType = "text/plain; version=0.0.4; charset=utf-8";

}  // namespace

struct MetricsServer::Impl {
  ListenAddress address;
  Render render;
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  std::size_t open = 0;  // on the metrics thread only
  std::thread thread;

  asio::awaitable<void> Accept() {
    asio::steady_timer retry(io);
    for (;;) {
      auto [ec, socket] = co_await acceptor.async_accept(kTuple);
      // Tested before ec, so that a closed acceptor ends the loop instead of being logged and
      // retried.
      if (!acceptor.is_open()) co_return;
      if (ec) {
        Log(host::LogLevel::Warning, "metrics: accept failed", "metrics: accept failed: " + ec.message());
        // A failure such as running out of descriptors would come back at once; the pause keeps
        // the loop from spinning.
        retry.expires_after(std::chrono::milliseconds(100));
        co_await retry.async_wait(kTuple);
        continue;
      }
      if (open >= kMaxConnections) continue;  // the socket closes as it goes
      open++;
      asio::co_spawn(io, Serve(std::move(socket)), asio::detached);
    }
  }

  asio::awaitable<void> Serve(tcp::socket socket) {
    beast::tcp_stream stream(std::move(socket));
    // Set once, so the five seconds cover the read and the write together.
    stream.expires_after(kConnectionTime);
    beast::flat_buffer buffer(kMaxHeaderBytes + 1024);
    // A body is read (and dropped) so that a POST hears 405, not a framing error.
    http::request_parser<http::string_body> parser;
    parser.header_limit(kMaxHeaderBytes);
    parser.body_limit(kMaxBodyBytes);
    auto [ec, n] = co_await http::async_read(stream, buffer, parser, kTuple);
    if (!ec) {
      const auto& request = parser.get();
      http::response<http::string_body> response;
      response.version(request.version());
      response.keep_alive(false);
      std::string_view target(request.target().data(), request.target().size());
      // "/metrics?x=1" becomes "/metrics"; without a '?' find gives npos and substr keeps the
      // whole target.
      target = target.substr(0, target.find('?'));
      if (request.method() != http::verb::get) {
        response.result(http::status::method_not_allowed);
        response.set(http::field::allow, "GET");
      } else if (target != "/metrics") {
        response.result(http::status::not_found);
      } else {
        response.result(http::status::ok);
        response.set(http::field::content_type, kContentType);
        try {
          response.body() = render();
        } catch (const std::exception& e) {
          Log(host::LogLevel::Error, "metrics: failed", std::string("metrics: ") + e.what());
          // Replaces the 200 set before render ran, so a scraper does not take a failed render for
          // an empty but good scrape.
          response.result(http::status::internal_server_error);
          response.body().clear();
        }
      }
      // Sets Content-Length from the body, so it has to come after the last change to it.
      response.prepare_payload();
      co_await http::async_write(stream, response, kTuple);
    } else if (ec != http::error::end_of_stream && ec != beast::error::timeout) {
      // Not HTTP, or over the limits: a plain answer, then the end.
      http::response<http::empty_body> refused{http::status::bad_request, 11};
      refused.keep_alive(false);
      refused.prepare_payload();
      co_await http::async_write(stream, refused, kTuple);
    }
    error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream.close();
    open--;
  }
};

MetricsServer::MetricsServer(const ListenAddress& address, Render render) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.address = address;
  s.render = std::move(render);
  std::string where = address.host + ":" + std::to_string(address.port);
  try {
    tcp::resolver resolver(s.io);
    auto endpoint = resolver.resolve(address.host, std::to_string(address.port), tcp::resolver::passive).begin()->endpoint();
    s.acceptor.open(endpoint.protocol());
    // SO_REUSEADDR only: a port in use is an error, not a shared port.
    s.acceptor.set_option(tcp::acceptor::reuse_address(true));
    s.acceptor.bind(endpoint);
    s.acceptor.listen();
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot serve metrics on " + where + ": " + e.what());
  }
  asio::co_spawn(s.io, s.Accept(), asio::detached);
  // The thread holds a reference into impl_, which stays valid because the destructor joins before
  // impl_ is freed.
  s.thread = std::thread([&s] {
    for (;;) {
      try {
        s.io.run();
        return;
      } catch (const std::exception& e) {
        Log(host::LogLevel::Error, "metrics: failed", std::string("metrics: ") + e.what());
      }
    }
  });
}

MetricsServer::~MetricsServer() {
  Impl& s = *impl_;
  // The acceptor is in use on the metrics thread, so it is closed there and not from the caller's.
  asio::post(s.io, [&s] {
    error_code ignored;
    s.acceptor.close(ignored);
    s.io.stop();
  });
  s.thread.join();
}

// Asks the bound socket, so a configured port of 0 gives the port the system chose.
std::uint16_t MetricsServer::Port() const { return impl_->acceptor.local_endpoint().port(); }

std::string MetricsServer::Url() const {
  const std::string& host = impl_->address.host;
  // Only an IPv6 host holds a colon: "::1" is shown as "[::1]", which keeps the port apart.
  bool v6 = host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(Port()) + "/metrics";
}

}  // namespace brainory::servers
