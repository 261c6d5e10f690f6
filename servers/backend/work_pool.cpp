// SPDX-License-Identifier: MIT
#include "servers/backend/work_pool.h"

#include "servers/common/server_log.h"

namespace brainory::backend {

// Worker threads take jobs from the front of one bounded line, guarded by mutex_. Submit adds at
// the back and wakes one thread; the destructor sets closing_, after which Submit refuses, and
// joins the threads once the line is empty.
WorkPool::WorkPool(int threads, std::size_t maxWaiting) : maxWaiting_(maxWaiting) {
  for (int i = 0; i < std::max(1, threads); i++) threads_.emplace_back([this] { Work(); });
}

WorkPool::~WorkPool() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

bool WorkPool::Submit(Clock::time_point deadline, Job job) {
  {
    std::lock_guard lock(mutex_);
    if (closing_ || line_.size() >= maxWaiting_) return false;
    line_.push_back({deadline, std::move(job)});
  }
  wake_.notify_one();
  return true;
}

void WorkPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return closing_ || !line_.empty(); });
    // An empty line here means the pool is closing; while jobs remain, closing threads keep
    // running them.
    if (line_.empty()) return;
    Waiting next = std::move(line_.front());
    line_.pop_front();
    // Jobs run without the lock, so other threads can submit and take work meanwhile.
    lock.unlock();
    try {
      next.job(Clock::now() > next.deadline);
    } catch (const std::exception& e) {
      // Jobs answer their own failures; one that escapes must not end the thread.
      servers::LogError(std::string("backend: a database job failed: ") + e.what());
    }
    lock.lock();
  }
}

}  // namespace brainory::backend
