// SPDX-License-Identifier: MIT
#pragma once
// Serves a server's metrics in Prometheus' text format at /metrics, on an address of its own
// and a thread of its own, apart from the players' connections: a scrape never waits behind
// them, nor they behind it. Each connection is answered once and closed; a few may be open at
// once, each for a few seconds.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "servers/common/server_settings.h"

namespace brainory::servers {

class MetricsServer {
 public:
  // The whole text of a scrape; runs on the metrics thread.
  using Render = std::function<std::string()>;

  // Listens at once; throws std::runtime_error naming the address when it cannot.
  MetricsServer(const ListenAddress& address, Render render);
  ~MetricsServer();
  MetricsServer(const MetricsServer&) = delete;
  MetricsServer& operator=(const MetricsServer&) = delete;

  std::uint16_t Port() const;
  // "http://HOST:PORT/metrics"
  std::string Url() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace brainory::servers
