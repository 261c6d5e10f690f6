// SPDX-License-Identifier: MIT
#include "servers/backend/backend_metrics.h"

#include <algorithm>
#include <stdexcept>

namespace brainory::backend {

// Counts answered requests by endpoint and status, times them by endpoint and writes the totals
// out as metrics text. Endpoint turns a path into the index that Count and Took expect, and Text
// turns indexes back into labels. The counters are relaxed atomics, so a text written under load
// may mix slightly different moments. The constructor refuses more than kMaxEndpoints names.
BackendMetrics::BackendMetrics(std::vector<std::string> endpoints) : endpoints_(std::move(endpoints)) {
  if (endpoints_.size() > kMaxEndpoints) throw std::logic_error("more endpoints than the metrics hold");
}

// Needs an exact match. An unlisted path gives the number of endpoints: with three listed, 3,
// which Text labels "other".
std::size_t BackendMetrics::Endpoint(std::string_view path) const {
  auto it = std::find(endpoints_.begin(), endpoints_.end(), path);
  return static_cast<std::size_t>(it - endpoints_.begin());
}

void BackendMetrics::Count(std::size_t endpoint, int status) {
  auto it = std::find(kStatuses.begin(), kStatuses.end(), status);
  // A status not in kStatuses lands in the extra slot after the known ones. The cap at Other()
  // keeps a large index inside the array.
  requests_[std::min(endpoint, Other())][static_cast<std::size_t>(it - kStatuses.begin())].fetch_add(
      1, std::memory_order_relaxed);
}

void BackendMetrics::Took(std::size_t endpoint, std::chrono::nanoseconds took) {
  latency_[std::min(endpoint, Other())].Observe(took);
}

// The number of open connections comes from the caller, as it is not tracked here.
std::string BackendMetrics::Text(std::size_t connections) const {
  servers::MetricsText out;
  auto name = [this](std::size_t e) -> std::string_view {
    if (e < endpoints_.size()) return endpoints_[e];
    return "other";
  };
  out.Family("brainory_backend_connections", "gauge", "Connections open now.");
  out.Sample("brainory_backend_connections", static_cast<std::uint64_t>(connections));
  out.Family("brainory_backend_requests_total", "counter",
             "Requests answered, by endpoint and status (\"other\": no such path, or refused before one was read).");
  // A series appears once it has counted something, as labelled counters do.
  for (std::size_t e = 0; e <= Other(); e++) {
    for (std::size_t s = 0; s <= kStatuses.size(); s++) {
      std::uint64_t n = requests_[e][s].load(std::memory_order_relaxed);
      if (n == 0) continue;
      std::string status = s < kStatuses.size() ? std::to_string(kStatuses[s]) : "other";
      out.Sample("brainory_backend_requests_total", n, {{"endpoint", name(e)}, {"status", status}});
    }
  }
  out.Family("brainory_backend_request_duration_seconds", "histogram",
             "Time from a request read to its answer, database work included, by endpoint.");
  // A listed endpoint gets its histogram even before its first request; the "other" one has to
  // have timed something.
  for (std::size_t e = 0; e <= Other(); e++)
    if (e < endpoints_.size() || latency_[e].Count() > 0)
      latency_[e].Write(out, "brainory_backend_request_duration_seconds", "endpoint", name(e));
  out.Family("brainory_backend_database_errors_total", "counter",
             "Database calls that failed (each answered with 503, or a sweep of expired rows that failed).");
  out.Sample("brainory_backend_database_errors_total", databaseErrors_.load(std::memory_order_relaxed));
  return out.Text();
}

}  // namespace brainory::backend
