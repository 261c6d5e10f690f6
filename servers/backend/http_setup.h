#pragma once
// How the backend sets up its HTTP server (worker pool, limits, time-outs), for the server
// itself and for anything that must behave like it (the load benchmark's floor).
#include <httplib.h>

#include "servers/backend/backend_server.h"

namespace brainory::backend {

inline void ApplyServerOptions(httplib::Server& http, const BackendOptions& options) {
  int threads = std::max(1, options.threads);
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http.set_payload_max_length(options.maxBodyBytes);
  http.set_read_timeout(options.readTimeoutSeconds, 0);
  http.set_write_timeout(options.readTimeoutSeconds, 0);
  http.set_keep_alive_timeout(options.keepAliveSeconds);
  http.set_keep_alive_max_count(100'000);
  http.set_tcp_nodelay(true);
}

}  // namespace brainory::backend
