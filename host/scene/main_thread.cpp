// SPDX-License-Identifier: MIT
#include "host/scene/main_thread.h"

#include <deque>
#include <exception>
#include <mutex>

#include "host/base/log.h"

namespace host {

namespace {

// Collects closures from other threads and runs them in batches for the frame loop. One shared
// Dispatcher holds the queue, its lock and the main thread's id; Post appends and RunPending
// drains.
struct Dispatcher {
  std::mutex mutex;
  std::deque<std::function<void()>> queue;
  // Until BindToCurrentThread is called, the thread that first reached D() counts as the main one.
  std::thread::id mainThread = std::this_thread::get_id();
};

// Shared so that a worker finishing during process exit still finds a live queue.
std::shared_ptr<Dispatcher> D() {
  static auto d = std::make_shared<Dispatcher>();
  return d;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
  if (!work) return;
  auto d = D();
  std::lock_guard lock(d->mutex);
  d->queue.push_back(std::move(work));
}

void MainThread::RunPending() {
  auto d = D();
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(d->mutex);
    // Swapping frees the lock before any work runs, so work may call Post itself without deadlock.
    batch.swap(d->queue);
  }
  for (auto& work : batch) {
    // Caught per item, so one failure does not drop the rest of the batch.
    try {
      work();
    } catch (const std::exception& e) {
      Log::Error(std::string("Main-thread work failed: ") + e.what());
    } catch (...) {
      Log::Error("Main-thread work failed");
    }
  }
}

bool MainThread::IsCurrent() { return std::this_thread::get_id() == D()->mainThread; }

void MainThread::BindToCurrentThread() { D()->mainThread = std::this_thread::get_id(); }

std::size_t MainThread::PendingCount() {
  auto d = D();
  std::lock_guard lock(d->mutex);
  return d->queue.size();
}

}  // namespace host
