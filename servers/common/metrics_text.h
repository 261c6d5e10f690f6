// SPDX-License-Identifier: MIT
#pragma once
// Prometheus' text exposition format (version 0.0.4): each family's "# HELP" and "# TYPE"
// lines, then its samples. The counters behind it are atomics the hot paths bump without a lock;
// a scrape reads them one by one.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace brainory::servers {

class MetricsText {
 public:
  using Labels = std::initializer_list<std::pair<std::string_view, std::string_view>>;

  // type: "counter", "gauge" or "histogram".
  void Family(std::string_view name, std::string_view type, std::string_view help);
  void Sample(std::string_view name, std::uint64_t value, Labels labels = {});
  void Sample(std::string_view name, double value, Labels labels = {});
  const std::string& Text() const { return text_; }

 private:
  void Start(std::string_view name, Labels labels);
  std::string text_;
};

// Durations in fixed buckets from half a millisecond to ten seconds.
class LatencyHistogram {
 public:
  static constexpr std::array<double, 14> kBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                     0.1,    0.25,  0.5,    1,     2.5,  5,     10};

  void Observe(std::chrono::nanoseconds took);
  // The _bucket, _sum and _count samples under name (its family written before).
  void Write(MetricsText& out, std::string_view name, std::string_view label = {}, std::string_view value = {}) const;
  std::uint64_t Count() const;

 private:
  // Each observation lands in one bucket; the cumulative counts are summed at a scrape.
  std::array<std::atomic<std::uint64_t>, kBounds.size() + 1> buckets_{};
  std::atomic<std::uint64_t> sumNanoseconds_{0};
};

}  // namespace brainory::servers
