// SPDX-License-Identifier: MIT
#include "servers/backend/http_server.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <atomic>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_set>
#include <vector>

#include "servers/common/server_log.h"

namespace brainory::backend {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;
using boost::system::error_code;

namespace {

constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);

// After refusing a request the client may still be sending it; closing with its bytes unread
// would reset the connection and lose the answer. This much is read and dropped first.
constexpr std::size_t kLingerBytes = 1 << 20;
constexpr std::chrono::seconds kLingerTime{2};

// The status a failed read earns, or 0 when the connection just ends (closed, timed out, reset).
int StatusForReadError(const error_code& ec) {
  static const auto& parsing = error_code(http::error::bad_method).category();
  if (ec == http::error::header_limit || ec == http::error::buffer_overflow) return 431;
  if (ec == http::error::body_limit) return 413;
  if (ec.category() == parsing && ec != http::error::end_of_stream && ec != http::error::partial_message) return 400;
  return 0;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

struct HttpServer::Impl {
  // One client's connection; its coroutine and the stop reach it through its strand.
  struct Connection {
    explicit Connection(tcp::socket socket) : stream(std::move(socket)) {}
    beast::tcp_stream stream;
    bool idle = true;  // waiting for a request's first byte
  };

  std::string address;
  int port;
  HttpLimits limits;
  int threads;
  Handler handler;
  Refusal refusal;

  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::vector<std::unique_ptr<asio::steady_timer>> timers;
  std::atomic<std::size_t> connections{0};
  std::atomic<bool> stopping{false};
  std::mutex mutex;  // guards open and the timers once running
  std::unordered_set<std::shared_ptr<Connection>> open;

  asio::awaitable<void> Accept() {
    asio::steady_timer retry(io);
    while (!stopping) {
      // Every non-trivial temporary of a co_await expression is named first: GCC 12 may destroy
      // such temporaries twice.
      auto strand = asio::make_strand(io);
      auto [ec, socket] = co_await acceptor.async_accept(strand, kTuple);
      if (stopping) break;
      if (ec) {
        // Out of descriptors: wait a little instead of spinning on the same error.
        servers::Log(host::LogLevel::Warning, "backend: accept failed", "backend: accept failed: " + ec.message());
        retry.expires_after(std::chrono::milliseconds(100));
        co_await retry.async_wait(kTuple);
        continue;
      }
      if (connections >= limits.maxConnections) {
        TurnAway(std::move(socket));
        continue;
      }
      connections++;
      auto c = std::make_shared<Connection>(std::move(socket));
      {
        std::lock_guard lock(mutex);
        open.insert(c);
      }
      asio::co_spawn(c->stream.get_executor(), Serve(c), asio::detached);
    }
  }

  // Full house: a 503 if the socket takes it at once, and the connection ends.
  void TurnAway(tcp::socket socket) {
    servers::Log(host::LogLevel::Warning, "backend: connections at the limit",
                 "backend: " + std::to_string(limits.maxConnections) + " connections open; one more turned away");
    auto r = refusal(503, "too many connections");
    http::response<http::string_body> res{http::status::service_unavailable, 11};
    res.set(http::field::content_type, r.contentType);
    res.keep_alive(false);
    res.body() = std::move(r.body);
    res.prepare_payload();
    std::ostringstream out;
    out << res;
    error_code ec;
    socket.non_blocking(true, ec);
    socket.write_some(asio::buffer(out.str()), ec);
    socket.shutdown(tcp::socket::shutdown_both, ec);
    socket.close(ec);
  }

  asio::awaitable<void> Serve(std::shared_ptr<Connection> c) {
    beast::flat_buffer buffer(limits.maxHeaderBytes + 4096);
    bool linger = false;
    try {
      for (std::size_t served = 0; !stopping;) {
        c->idle = true;
        // The first request's header time runs from the connection.
        c->stream.expires_after(served == 0 ? limits.headerTime : limits.keepAliveTime);
        if (buffer.size() == 0) {
          auto [ec, n] = co_await c->stream.async_read_some(buffer.prepare(1024), kTuple);
          if (ec) break;
          buffer.commit(n);
        }
        c->idle = false;
        if (served > 0) c->stream.expires_after(limits.headerTime);

        http::request_parser<http::string_body> parser;
        parser.header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes));
        parser.body_limit(limits.maxBodyBytes);
        auto [eh, nh] = co_await http::async_read_header(c->stream, buffer, parser, kTuple);
        int refused = eh ? StatusForReadError(eh) : CheckHeader(parser.get());
        if (eh && refused == 0) break;
        if (refused == 0 && !parser.is_done()) {
          if (EqualsNoCase(parser.get()[http::field::expect], "100-continue")) {
            http::response<http::empty_body> go{http::status::continue_, 11};
            auto [ew, nw] = co_await http::async_write(c->stream, go, kTuple);
            if (ew) break;
          }
          c->stream.expires_after(limits.bodyTime);
          auto [eb, nb] = co_await http::async_read(c->stream, buffer, parser, kTuple);
          refused = eb ? StatusForReadError(eb) : 0;
          if (eb && refused == 0) break;
        }
        if (refused != 0) {
          servers::Log(host::LogLevel::Warning, "backend: refused " + std::to_string(refused),
                       "backend: a request refused with " + std::to_string(refused));
          // Named, not a temporary inside co_await: GCC 12 may destroy those twice.
          HttpResponse answer = refusal(refused, http::obsolete_reason(static_cast<http::status>(refused)));
          co_await Answer(*c, std::move(answer), 11, false);
          linger = true;
          break;
        }

        auto request = parser.release();
        served++;
        c->stream.expires_never();  // the handler's own time is bounded where it waits
        HttpRequest asked{std::string(request.method_string()), std::string(request.target()), std::move(request.body())};
        HttpResponse response = co_await Handle(std::move(asked));
        bool keep = request.keep_alive() && served < limits.maxRequestsPerConnection && !stopping;
        bool answered = co_await Answer(*c, std::move(response), request.version(), keep);
        if (!answered || !keep) break;
      }
      if (linger) co_await Linger(*c);
    } catch (const std::exception& e) {
      // Ends this connection only; what it holds is given back below.
      servers::Log(host::LogLevel::Error, "backend: connection failed", std::string("backend: ") + e.what());
    }
    error_code ignored;
    c->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    c->stream.close();
    {
      std::lock_guard lock(mutex);
      open.erase(c);
    }
    connections--;
  }

  // 400 for framing a peer could read differently from us; 431 for too many fields.
  int CheckHeader(const http::request_header<>& h) const {
    if (static_cast<std::size_t>(std::distance(h.begin(), h.end())) > limits.maxHeaderFields) return 431;
    auto [first, last] = h.equal_range(http::field::transfer_encoding);
    if (first == last) return 0;
    // One coding, chunked, on HTTP/1.1: anything else leaves the body's end in doubt.
    if (std::next(first) != last || h.version() < 11 || !EqualsNoCase(Trim(first->value()), "chunked")) return 400;
    return 0;
  }

  // The handler's answer, resumed on this connection's strand. The loop counts the wait as work,
  // so that it keeps running for an answer still to come.
  asio::awaitable<HttpResponse> Handle(HttpRequest request) {
    auto own = co_await asio::this_coro::executor;
    auto executor = asio::prefer(own, asio::execution::outstanding_work.tracked);
    auto initiation = [this, &request, executor](auto completion) {
      auto shared = std::make_shared<decltype(completion)>(std::move(completion));
      handler(std::move(request), [shared, executor](HttpResponse r) {
        asio::post(executor, [shared, r = std::move(r)]() mutable { (*shared)(std::move(r)); });
      });
    };
    HttpResponse response =
        co_await asio::async_initiate<decltype(asio::use_awaitable), void(HttpResponse)>(initiation, asio::use_awaitable);
    co_return response;
  }

  // False when the client did not take the answer in time.
  asio::awaitable<bool> Answer(Connection& c, HttpResponse r, unsigned version, bool keep) {
    http::response<http::string_body> res{static_cast<http::status>(r.status), version};
    res.set(http::field::content_type, r.contentType);
    res.keep_alive(keep);
    res.body() = std::move(r.body);
    res.prepare_payload();
    c.stream.expires_after(limits.bodyTime);
    auto [ec, n] = co_await http::async_write(c.stream, res, kTuple);
    co_return !ec;
  }

  asio::awaitable<void> Linger(Connection& c) {
    error_code ignored;
    c.stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    c.stream.expires_after(kLingerTime);
    std::array<char, 4096> sink;
    for (std::size_t dropped = 0; dropped < kLingerBytes;) {
      auto [ec, n] = co_await c.stream.async_read_some(asio::buffer(sink), kTuple);
      if (ec) break;
      dropped += n;
    }
  }

  asio::awaitable<void> Tick(asio::steady_timer& timer, std::chrono::milliseconds period, std::function<void()> work) {
    for (;;) {
      timer.expires_after(period);
      auto [ec] = co_await timer.async_wait(kTuple);
      if (ec || stopping) co_return;
      work();
    }
  }

  void StopOnLoop() {
    error_code ignored;
    acceptor.close(ignored);
    {
      std::lock_guard lock(mutex);
      for (auto& t : timers) t->cancel();
      for (auto& c : open)
        asio::post(c->stream.get_executor(), [c] {
          if (c->idle) c->stream.cancel();
        });
    }
  }
};

HttpServer::HttpServer(std::string address, int port, HttpLimits limits, int threads, Handler handler, Refusal refusal)
    : impl_(std::make_shared<Impl>()) {
  impl_->address = std::move(address);
  impl_->port = port;
  impl_->limits = limits;
  impl_->threads = std::max(1, threads);
  impl_->handler = std::move(handler);
  impl_->refusal = std::move(refusal);
}

HttpServer::~HttpServer() = default;

int HttpServer::Bind() {
  auto& d = *impl_;
  tcp::resolver resolver(d.io);
  auto endpoint = resolver.resolve(d.address, std::to_string(d.port), tcp::resolver::passive).begin()->endpoint();
  d.acceptor.open(endpoint.protocol());
  // SO_REUSEADDR only, never SO_REUSEPORT: a port in use is an error, not a shared port.
  d.acceptor.set_option(tcp::acceptor::reuse_address(true));
  error_code ec;
  d.acceptor.bind(endpoint, ec);
  if (ec) {
    error_code ignored;
    d.acceptor.close(ignored);
    throw std::runtime_error("cannot listen on " + d.address + ":" + std::to_string(d.port) + ": " + ec.message());
  }
  d.acceptor.listen(asio::socket_base::max_listen_connections);
  return d.acceptor.local_endpoint().port();
}

void HttpServer::Every(std::chrono::milliseconds period, std::function<void()> work) {
  auto& d = *impl_;
  std::lock_guard lock(d.mutex);
  auto& timer = *d.timers.emplace_back(std::make_unique<asio::steady_timer>(d.io));
  asio::co_spawn(d.io, d.Tick(timer, period, std::move(work)), asio::detached);
}

void HttpServer::Run() {
  auto& d = *impl_;
  asio::co_spawn(d.io, d.Accept(), asio::detached);
  // A failure that escapes a connection's coroutine ends that connection, not the server.
  auto serve = [&d] {
    for (;;) {
      try {
        d.io.run();
        return;
      } catch (const std::exception& e) {
        servers::Log(host::LogLevel::Error, "backend: connection failed", std::string("backend: ") + e.what());
      }
    }
  };
  std::vector<std::thread> others;
  for (int i = 1; i < d.threads; i++) others.emplace_back(serve);
  serve();
  for (auto& t : others) t.join();
}

void HttpServer::Stop() {
  auto& d = *impl_;
  if (d.stopping.exchange(true)) return;
  asio::post(d.io, [self = impl_] { self->StopOnLoop(); });
}

std::size_t HttpServer::Connections() const { return impl_->connections; }

}  // namespace brainory::backend
