// SPDX-License-Identifier: MIT
#pragma once
// When a file download reports its progress, and whether it counts as complete at the end.
#include <chrono>
#include <cstdint>

namespace vornix::net {

class DownloadProgress {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::int64_t kMinBytes = 524288;  // smaller files always count as failed

  explicit DownloadProgress(Clock::time_point now) : lastReport_(now) {}

  // Stores a notification; true when it is to be reported: past kMinBytes, and more than a
  // second after the last report or from 99 percent on.
  bool Notify(int percent, std::int64_t bytes, Clock::time_point now) {
    percent_ = percent;
    bytes_ = bytes;
    if (bytes <= kMinBytes) return false;
    if (now - lastReport_ <= std::chrono::seconds(1) && percent < 99) return false;
    lastReport_ = now;
    return true;
  }
  bool Complete() const { return percent_ >= 100 && bytes_ >= kMinBytes; }
  int Percent() const { return percent_; }
  std::int64_t Bytes() const { return bytes_; }

 private:
  int percent_ = 0;
  std::int64_t bytes_ = 0;
  Clock::time_point lastReport_;
};

}  // namespace vornix::net
