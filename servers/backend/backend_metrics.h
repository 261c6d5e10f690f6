// SPDX-License-Identifier: MIT
#pragma once
// The backend's counters: requests by endpoint and status, how long the answers took, database
// errors. Bumped from the loop and the database threads without a lock.
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "servers/common/metrics_text.h"

namespace brainory::backend {

class BackendMetrics {
 public:
  // The paths it counts by name; every other request counts as "other": those to no such path,
  // and those the HTTP layer refused before reading a path (malformed, over a limit, a full house).
  explicit BackendMetrics(std::vector<std::string> endpoints);

  // The endpoint's index, for Count and Took.
  std::size_t Endpoint(std::string_view path) const;
  std::size_t Other() const { return endpoints_.size(); }
  void Count(std::size_t endpoint, int status);
  // From the request read to its answer, database work included.
  void Took(std::size_t endpoint, std::chrono::nanoseconds took);
  void DatabaseError() { databaseErrors_.fetch_add(1, std::memory_order_relaxed); }

  std::string Text(std::size_t connections) const;

 private:
  static constexpr std::array<int, 8> kStatuses = {200, 400, 404, 410, 413, 431, 500, 503};
  static constexpr std::size_t kMaxEndpoints = 8;
  // One more of each for what is not listed.
  using Statuses = std::array<std::atomic<std::uint64_t>, kStatuses.size() + 1>;

  std::vector<std::string> endpoints_;
  std::array<Statuses, kMaxEndpoints + 1> requests_{};
  std::array<servers::LatencyHistogram, kMaxEndpoints + 1> latency_{};
  std::atomic<std::uint64_t> databaseErrors_{0};
};

}  // namespace brainory::backend
