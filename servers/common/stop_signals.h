#pragma once
// SIGINT and SIGTERM stop a server cleanly, whatever thread the kernel picks and however the
// server was started. Made first in main: the signals are blocked before any thread exists
// (every thread inherits that), and one thread waits for them. A shell starts a background job
// with SIGINT ignored; that is undone here, as the job is a server that must stop on it.
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

namespace brainory::servers {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Called once, at the first signal (at once if one came already); it must not block.
  // OnStop(nullptr) before what the callback reaches is gone.
  void OnStop(std::function<void(int signal)> stop);

 private:
  void Wait();

  sigset_t signals_;
  std::mutex mutex_;
  std::function<void(int)> stop_;
  int received_ = 0;
  bool closing_ = false;
  std::thread waiter_;
};

}  // namespace brainory::servers
