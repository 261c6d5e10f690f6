// SPDX-License-Identifier: MIT
#pragma once
// Threads for the blocking work (the database) beside the event loop, with a bounded line of
// work waiting for them. Work that finds the line full is refused; work that waited past its
// deadline runs as late, to answer at once instead of starting what no client waits for.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brainory::backend {

class WorkPool {
 public:
  using Clock = std::chrono::steady_clock;
  using Job = std::function<void(bool late)>;

  WorkPool(int threads, std::size_t maxWaiting);
  // Runs what waits, then ends the threads.
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // False when the line is full (the job is dropped unrun).
  bool Submit(Clock::time_point deadline, Job job);

 private:
  void Work();

  struct Waiting {
    Clock::time_point deadline;
    Job job;
  };
  std::size_t maxWaiting_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Waiting> line_;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace brainory::backend
